#pragma once

#include <string>

#include "engine/Task.h"

// The mailbox requests: the only code that talks to the backend's inbox. Mails reach the
// inbox from outside the game; the game counts them, lists them and claims them. Stateless;
// every request follows zavod::Call and answers a failure as a value, never as an exception.
namespace qm::zavod_post {

// The inbox table codes of the three build flavours (settings).
inline std::string tableCode_test = "POST_TEST";
inline std::string tableCode_live = "POST_LIVE";
inline std::string tableCode_partner = "POST_PARTNER";

// The inbox table of this build: test while the build flag isLive is off, partner when the
// application identifier contains "tessaly", live otherwise. Read at every request.
std::string tableCode();

// The number of mails waiting in the inbox table; 0 when the request fails or its answer
// cannot be read (debug line "get item count. Fail").
engine::Task<int> get_itemCount();

}  // namespace qm::zavod_post

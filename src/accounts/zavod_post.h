#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/Statics.h"
#include "engine/Task.h"

namespace qm {

// One inbox mail: "type" and "item_key" (texts), "expire_sec" (seconds left, int), "items"
// (a list of {"item_code": text, "item_count": int}) and "message" (a list of {"language",
// "title", "content"}, all texts), both in the backend's order and each present only when
// the mail carries at least one entry.
using mail_record = Dict;

}  // namespace qm

// The mailbox requests: the only code that talks to the backend's inbox. Mails reach the
// inbox from outside the game; the game counts them, lists them and claims them. Stateless;
// every request follows zavod::Call and answers a failure as a value, never as an exception.
namespace qm::zavod_post {

// The inbox table codes of the three build flavours (settings).
inline std::string tableCode_test = "POST_TEST";
inline std::string tableCode_live = "POST_LIVE";
inline std::string tableCode_partner = "POST_PARTNER";
inline const engine::StartValues startValues{tableCode_test, tableCode_live, tableCode_partner};

// The inbox table of this build: test while the build flag isLive is off, partner when the
// application identifier contains "tessaly", live otherwise. Read at every request.
std::string tableCode();

// The number of mails waiting in the inbox table; 0 when the request fails or its answer
// cannot be read (debug line "get item count. Fail").
engine::Task<int> get_itemCount();
// The mails of the inbox table in the backend's order (an empty list for an empty inbox);
// nothing when the request fails or its answer cannot be read ("POST GET FAIL : " + why).
engine::Task<std::optional<std::vector<mail_record>>> get_items();
// One mail read by its key, flat: "item_code" and "item_count" of its item and "language",
// "title" and "content" of its message, each pair or triple present only when the mail has
// one. Nothing when the request fails or the answer cannot be read, a mail with more than
// one item or message included ("post. get item. Fail"). Nothing in the game calls it.
engine::Task<std::optional<Dict>> get_item(std::string itemKey);
// Claims one mail; true once the backend consumed it, false when it refused (already
// consumed, expired, not this account's) or the request failed.
engine::Task<bool> Consume_item(std::string itemKey);
// Claims several mails in one request, all or none: one answer for all of them. Nothing in
// the game calls it.
engine::Task<bool> Consume_items(std::vector<std::string> itemKeys);

}  // namespace qm::zavod_post

#pragma once

#include "engine/Task.h"
#include "engine/net/HttpRequest.h"

// The publishing partner's user check: at every lobby start the partner's web service hears
// of the player, in one URL-encoded form POST to its "/qv/user/check" (the client key, the
// application version, the device and its system, and the player's Google uid). The game
// never waits for it and does nothing with the answer beyond a debug line; a failed check
// changes nothing. Stateless; not a backend request, so not counted. Main thread only.
namespace qm::tessaly_service {

// Starts the check and returns at once; a check still in flight from an earlier call runs on
// beside the new one.
void Login();
// Sends the check, waits for it to finish (no time-out, no retry) and writes "TESSALY SERVICE.
// QVUserCheck Success: " + the answer or "... Failed: " + the error as a debug line.
engine::Task<void> QVUserCheck();

// The check's form, fields in their order: "network_uid" only when the login is not a
// guest's; the uid sent is that of the current account's Google sign-in, "" when the
// current login is not a Google one.
engine::HttpFields UserCheckForm();

}  // namespace qm::tessaly_service

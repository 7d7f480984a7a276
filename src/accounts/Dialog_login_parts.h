#pragma once

#include <functional>
#include <string>

#include "accounts/firebase_auth.h"
#include "backend/zavod.h"
#include "engine/Task.h"

// What the sign-in dialog's two halves share, and its calls into the screens and services
// around it (popups, provider sign-ins, scene preparation, lobby, balances shown, watcher),
// gathered in one place. Internal to the dialog.
namespace qm::Dialog_login::parts {

// The title's panel again, when it is hidden: after a sign-in from the title that ended
// without a session, so the player can choose again.
void Show_panel_if_hidden();
// The end of a sign-in attempt: without a session the overlay goes down, and from the title
// the panel comes up again.
void End_without_session();
// "zavod_openId", "zavod_uuId" and "zavod_nickname" of the sign-in record from the session.
void Write_record_ids();

// One-line toast in the negative style.
void Toast_negative(const std::string& text);
// The notice popup; `alignment` "left", "center" or "right" (anything else keeps the last);
// without `isBtn` it has no button.
void Notice(const std::string& title, const std::string& desc, const std::string& alignment, bool isBtn);
// The confirmation with OK (runs `action`, closes) and cancel (closes), default labels.
void Notice_back(const std::string& title, const std::string& desc, std::function<void()> action);
// Quits the application.
void Quit();

// Starts the Google or Apple sign-in, remembered at start-up or pressed; it ends in
// Process_zavod_login, or as an attempt without a session (End_without_session).
engine::Task<void> Init_google_signin(firebase_auth::Trigger trigger);
engine::Task<void> Init_apple_signin(firebase_auth::Trigger trigger);
// Starts the scene preparation after a sign-in from the title (not awaited).
void Prepare();
// Refreshes the settings' account block and the lobby's account panel, and shows the map.
engine::Task<void> Refresh_lobby();
// Refreshes every balance shown.
engine::Task<void> SetUI_resources();
// Attaches the duplicate-login watcher to the service host, once per run.
void Attach_duplicateChecker();
// Discards the local group files and upload queue still pending for the account of
// `previousSession` (a session record that is no longer current).
void Discard_pending(const TextMap& previousSession);

}  // namespace qm::Dialog_login::parts

#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "backend/zavod.h"
#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The sign-in dialog: the panel "dialog_login" under the interface root, on which the player
// ticks the privacy consent and signs in as a guest, with Google or with Apple; the automatic
// sign-in at start by the login type the device remembers; the backend sign-in that follows a
// provider sign-in, the move of a guest to a social account, the completion of every sign-in
// and the notices for the sign-in's error codes. A static class: its panel lives for the whole
// run and is only shown and hidden; its buttons are wired once, on first use. Main thread only;
// the waiting overlay, up from the start of a sign-in until its end, keeps a second one from
// starting. No debug line carries a uid, a token or a value of a backend answer.
namespace qm::Dialog_login {

// Where the panel was last opened from: "title" or "setting"; read when a sign-in completes.
inline std::string from;
// The consent tick: false at process start, changed only by the tick box, never stored.
inline bool isCheckedPrivacy = false;
// A guest's balances (resource key -> amount) and session record during a move to a social
// account; filled at its start, emptied at the start of the next move or when a move fails.
inline tsl::ordered_map<std::string, int> resources_legacy;
inline TextMap userInfo_legacy;
inline const engine::StartValues startValues{from, isCheckedPrivacy, resources_legacy, userInfo_legacy};

// The panel, bound (and its buttons wired) on first use; null without the scene layout.
engine::GameObject* tr();

// Opens the sign-in from "title" (signs in at once when the device knows how this player
// signs in, else shows the panel) or from "setting" (the panel without the guest button).
// Callers do not wait for it.
engine::Task<void> Show(std::string from);
// Hides the panel, unwires both close controls and takes the waiting overlay down, at once.
void Hide();
// Writes the panel's texts in the interface language.
void SetUI();
// Shows the consent tick as it stands.
void SetUI_checkboxPrivacy();
// True when the consent is ticked; otherwise shows the consent toast and answers false.
bool Check_privacy();

void Press_guest();
void Press_google();
void Press_apple();
void Press_privacy();  // opens the privacy page; needs no tick
void Press_checkAgreePrivacy();
void Press_exit();  // asks whether to quit the game
void Press_close();

// The guest sign-in of this device and its completion; names a new guest after its open id.
engine::Task<void> Set_SignIn_guest();

// The backend sign-in after a Google or Apple sign-in of identity user `uid`, proven by the
// identity ID token `idToken` of that sign-in: moves a signed-in guest to the social account,
// otherwise signs in and completes. Ends with the overlay down, and with the panel shown when
// a sign-in from the title ends without a session.
engine::Task<void> Process_zavod_login(std::string login_type, std::string uid, std::string idToken);
// The linked backend sign-in: "NEW_USER" (never named), "EXIST_USER", or "FAIL" (after the
// notice of the error; a success answer without a nickname counts as an error).
engine::Task<std::string> Login_zavod(std::string login_type, std::string uid, std::string idToken);
// Moves the signed-in guest to the social account: keeps its balances and nickname on a new
// account, takes an existing account's data whole, or goes on as a new guest with the old
// balances and nickname when the sign-in fails. Stops before touching anything when the
// guest's balances cannot be loaded.
engine::Task<void> Change_toSocial(std::string login_type, std::string uid, std::string idToken);
// Completes a Google or Apple sign-in: names a new account, remembers the open id and login
// type, saves the sign-in record, refreshes the balances shown, starts the duplicate-login
// watcher, then prepares the scene (from the title) or refreshes the lobby (from the settings).
engine::Task<void> Set_signIn_complete(std::string login_type);
// The same for the guest sign-in, which always comes from the title.
engine::Task<void> Set_signIn_complete_guest(std::string login_type);
// Shows the notice of a failed sign-in answer's "ERROR_CODE" and takes the overlay down.
void CheckErrorCode(const TextMap& userInfo, const std::string& user_id = "");

}  // namespace qm::Dialog_login

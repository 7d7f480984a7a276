// The sign-in dialog's calls into the screens and services around it.
#include "accounts/Dialog_login_parts.h"

#include <utility>

#include "accounts/Hooks.h"
#include "accounts/firebase.h"
#include "accounts/zavod_duplicateChecker.h"
#include "backend/zavod.h"

#include "core/Dialog_notice.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Runtime.h"
#include "playerdata/userData_transfer.h"

namespace qm::Dialog_login::parts {

void Toast_negative(const std::string& text) {
    Toast::Show(text, "negative");
}

void Notice(const std::string& title, const std::string& desc, const std::string& alignment, bool isBtn) {
    Dialog_notice::Show(title, desc, alignment, isBtn);
}

void Notice_back(const std::string& title, const std::string& desc, std::function<void()> action) {
    Dialog_notice::Show_back(title, desc, std::move(action));
}

void Quit() {
    states::Quit();
}

// Hands back the provider's task without awaiting it, so the caller decides whether to wait or to
// detach.
engine::Task<void> Init_google_signin(firebase_auth::Trigger trigger) {
    return firebase::Init_google_signin(trigger);
}

engine::Task<void> Init_apple_signin(firebase_auth::Trigger trigger) {
    return firebase::Init_apple_signin(trigger);
}

void Prepare() {
    accounts_hooks::prepare();
}

engine::Task<void> Refresh_lobby() {
    co_await accounts_hooks::refreshLobby();
}

engine::Task<void> SetUI_resources() {
    return accounts_hooks::setUI_resources();
}

void Attach_duplicateChecker() {
    // With no service host the call does nothing, and the sign-in completes without the watcher.
    if (engine::GameObject* host = v::trSystem()) zavod_duplicateChecker::AttachOnce(*host);
}

// The argument must not be zavod::userInfo itself, which is moved from before the argument is
// copied. Nothing here suspends, so no other task on the main thread sees the swapped session.
void Discard_pending(const TextMap& previousSession) {
    // The group files and queues are named after the session's account, so the previous
    // session record stands in for the moment of the discard.
    TextMap current = std::move(zavod::userInfo);
    zavod::userInfo = previousSession;
    userData_transfer::Clear_localDataAll();
    // AccountFolder() has to be evaluated while the previous session is in place; after the
    // restore below it would name the new account's folder and erase that account's queue.
    userData_transfer::queues.erase(userData_transfer::AccountFolder());
    // Puts the new account's session back, so the caller continues with the account it has just
    // signed in to.
    zavod::userInfo = std::move(current);
    tool::tshow("DIALOG LOGIN : PENDING DATA OF THE PREVIOUS ACCOUNT DISCARDED");
}

}  // namespace qm::Dialog_login::parts

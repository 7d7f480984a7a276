// The sign-in dialog's calls into the screens and services around it.
#include "accounts/Dialog_login_parts.h"

#include <utility>

#include "core/Waiting.h"
#include "core/tool.h"
#include "engine/Runtime.h"

namespace qm::Dialog_login::parts {

void Toast_negative(const std::string& text) {
    tool::tshow("TOAST negative : " + text);
}

void Notice(const std::string& title, const std::string& desc, const std::string& alignment, bool isBtn) {
    tool::tshow("NOTICE : " + title + " : " + desc + " : " + alignment + (isBtn ? " : OK" : ""));
}

void Notice_back(const std::string& title, const std::string& desc, std::function<void()> action) {
    tool::tshow("NOTICE BACK : " + title + " : " + desc);
    (void)action;
}

void Quit() {
    engine::Application::Quit();
}

engine::Task<void> Init_google_signin() {
    tool::tshow("FIREBASE : would start the Google sign-in");
    Waiting::Hide();
    co_return;
}

engine::Task<void> Init_apple_signin() {
    tool::tshow("FIREBASE : would start the Apple sign-in");
    Waiting::Hide();
    co_return;
}

void Prepare() {
    tool::tshow("STATES : would prepare the scene");
}

engine::Task<void> Refresh_lobby() {
    tool::tshow("LOBBY : would refresh the account block and the account panel and show the map");
    co_return;
}

engine::Task<void> SetUI_resources() {
    tool::tshow("RESOURCE : would refresh every balance shown");
    co_return;
}

void Attach_duplicateChecker() {
    tool::tshow("ZAVOD : would attach zavod_duplicateChecker to _system");
}

void Discard_pending(const std::string& openId) {
    (void)openId;
    tool::tshow("USERDATA : would discard the pending local files and queue of the previous account");
}

}  // namespace qm::Dialog_login::parts

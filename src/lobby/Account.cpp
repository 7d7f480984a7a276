/*
 * Forwards showing and hiding to one function-local static window, built on the first call that
 * needs it, and updates the visibility flag alongside.
 */
#include "lobby/Account.h"

#include "lobby/PlainWindow.h"

namespace qm::Account {
namespace {

PlainWindow& Window() {
    static PlainWindow window("window/account");
    return window;
}

}  // namespace

engine::GameObject* tr() {
    return Window().tr();
}

void Pre() {}

void Show() {
    Window().Show();
    isShow = true;
    isNew = false;
}

void Hide() {
    Window().Hide();
    isShow = false;
}

}  // namespace qm::Account

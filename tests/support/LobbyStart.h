#pragma once

#include <string>

#include <gtest/gtest.h>

#include "support/TestGame.h"

// From a fresh launch through consent, a guest sign-in, the notice and the title's start
// button to the lobby's stage map, as a new player goes.
namespace qmtest {

inline void ReachLobbyAsGuest(TestGame& game) {
    const std::string ui = "canvas/ui_new/";
    ASSERT_TRUE(game.WaitActive(ui + "dialog_login", 10));
    game.Press(ui + "dialog_login/layout/agree_privacy/btn_agree");
    game.Press(ui + "dialog_login/layout/btns/btn_guest");
    ASSERT_TRUE(game.WaitActive(ui + "dialog_notice", 10));
    game.Press(ui + "dialog_notice/layout/btns/btn_ok");
    game.WaitReal(1);
    ASSERT_TRUE(game.WaitInactive(ui + "waiting", 10));
    game.Press(ui + "title/layout/btns/btn_start");
    game.WaitReal(3.5);  // the black fade blocks presses meanwhile
    ASSERT_TRUE(game.WaitActive(ui + "window/map", 5));
}

}  // namespace qmtest

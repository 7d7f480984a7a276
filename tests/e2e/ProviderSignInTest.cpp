// A fresh device signs in with Google from the sign-in panel, through the stand-in Google
// account picker, and plays on to the lobby.
#include <gtest/gtest.h>

#include "backend/zavod.h"
#include "core/keys.h"
#include "playerdata/userData.h"
#include "services/LocalIdentity.h"
#include "services/Services.h"
#include "support/TestGame.h"

namespace {

TEST(ProviderSignIn, TheGoogleButtonSignsInWithAStandInAccountAndReachesTheLobby) {
    qmtest::Fixture f;
    // With startup set, the run begins at the sign-in panel instead of past it.
    f.startup = true;
    qmtest::TestGame game(f);
    // The outcome is queued before the Google button is pressed, so the picker has its answer
    // ready when sign-in asks for an account.
    services::Services::Current()->identity().scriptedPicker().Push(
        services::PickOutcome::Complete("player.one@example.test"));

    ASSERT_TRUE(game.WaitActive("canvas/ui_new/dialog_login", 20));
    game.Press("canvas/ui_new/dialog_login/layout/agree_privacy/btn_agree");
    game.Press("canvas/ui_new/dialog_login/layout/btns/btn_google");
    ASSERT_TRUE(game.WaitInactive("canvas/ui_new/dialog_login", 20));
    // The login type is checked in two places, the backend's current value and the player's
    // account info, since sign-in has to update both.
    EXPECT_EQ(qm::zavod::loginType_current, "google");
    EXPECT_EQ(qm::userData::info_account[std::string(qm::keys::LOGIN_TYPE)], "google");

    ASSERT_TRUE(game.WaitActive("canvas/ui_new/title", 10));
    ASSERT_TRUE(game.WaitActive("canvas/ui_new/dialog_notice", 10));
    // The notice is closed and the waiting overlay gone before the start press, which they could
    // otherwise take.
    game.Press("canvas/ui_new/dialog_notice/layout/btns/btn_ok");
    game.WaitReal(1);
    ASSERT_TRUE(game.WaitInactive("canvas/ui_new/waiting", 10));
    game.Press("canvas/ui_new/title/layout/btns/btn_start");
    ASSERT_TRUE(game.WaitInactive("canvas/ui_new/title", 5));
    game.WaitReal(3);
    EXPECT_TRUE(game.ExpectActive("canvas/ui_new/window/hud"));
    // The label is the level id plus one, so a new player at id 0 reads Lv.1.
    EXPECT_TRUE(game.ExpectText("canvas/ui_new/window/hud/top/btn_account/t_level", "Lv.1"));
}

}  // namespace

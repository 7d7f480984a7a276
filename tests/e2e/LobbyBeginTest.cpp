#include <gtest/gtest.h>

#include <string>

#include "core/states.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "lobby/Lobby.h"
#include "lobby/Title.h"
#include "playerdata/userData.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

// From launch through a guest sign-in to the lobby with its start finished.
struct SignedInLobby {
    qmtest::TestGame game{Start()};
    SignedInLobby() {
        const std::string login = "canvas/ui_new/dialog_login";
        EXPECT_TRUE(game.WaitActive(login, 10));
        game.Press(login + "/layout/agree_privacy/btn_agree");
        game.Press(login + "/layout/btns/btn_guest");
        EXPECT_TRUE(game.Runtime().RunUntil([] { return states::isPlay; }, 10));
        game.WaitReal(3);
    }
    static qmtest::Fixture Start() {
        engine::ClearLog();
        qmtest::Fixture f;
        f.startup = true;
        return f;
    }
};

TEST(LobbyBegin, TwoDayChecksInARowMakeOneAndADoneDayCostsOnlyTheStampTest) {
    SignedInLobby lobby;
    const std::string checkedDay = userData::data_timeStamps.at("LASTTIME_CHECKED_DAILY");
    const std::string deathstoneStamp = userData::data_timeStamps.at("LASTTIME_STONEDEATH_CHARGED_TIME");
    lobby.game.WaitReal(1.5);  // a later second, so a new stamp would differ
    engine::Task<void> first = Lobby::Check_dailyItems();
    engine::Task<void> second = Lobby::Check_dailyItems();
    EXPECT_TRUE(second.IsDone()) << "the second call returns at once";
    EXPECT_FALSE(first.IsDone());
    EXPECT_TRUE(Lobby::isChecking_dailyItems);
    EXPECT_FALSE(Lobby::isChecking_weeklyItems) << "the day check leaves the week's flag alone";
    ASSERT_TRUE(lobby.game.Runtime().RunUntil([&] { return first.IsDone(); }, 2));
    EXPECT_FALSE(first.HasError());
    EXPECT_FALSE(Lobby::isChecking_dailyItems);
    EXPECT_EQ(userData::data_timeStamps.at("LASTTIME_CHECKED_DAILY"), checkedDay);
    EXPECT_EQ(userData::data_timeStamps.at("LASTTIME_STONEDEATH_CHARGED_TIME"), deathstoneStamp);
}

TEST(LobbyBegin, ANewDayWhileTheGameRunsRollsOverAtTheNextCheck) {
    SignedInLobby lobby;
    const std::string checkedDay = userData::data_timeStamps.at("LASTTIME_CHECKED_DAILY");
    engine::DeviceClock::Set(engine::DeviceClock::UtcNowMs() + 24LL * 3600 * 1000);
    engine::Task<void> check = Lobby::Check_dailyItems();
    ASSERT_TRUE(lobby.game.Runtime().RunUntil([&] { return check.IsDone(); }, 5));
    EXPECT_FALSE(check.HasError());
    EXPECT_FALSE(Lobby::isChecking_dailyItems);
    EXPECT_NE(userData::data_timeStamps.at("LASTTIME_CHECKED_DAILY"), checkedDay);
}

// A start press restarts the lobby only when the title came back for a language change.
TEST(LobbyBegin, TheStartPressRestartsTheLobbyOnlyAfterALanguageChange) {
    SignedInLobby lobby;
    EXPECT_TRUE(lobby.game.Press("canvas/ui_new/dialog_notice/layout/btns/btn_ok"));
    for (bool restart : {false, true}) {
        Title::isRestart = restart;
        Title::Show();
        states::isPlay = false;
        EXPECT_TRUE(lobby.game.Press("canvas/ui_new/title/layout/btns/btn_start"));
        EXPECT_FALSE(Title::isShow);
        EXPECT_EQ(states::isPlay, restart) << "the restart sets play on again";
        lobby.game.WaitReal(3.5);  // the black fade blocks presses meanwhile
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "core/Timespeed.h"
#include "core/configs.h"
#include "core/prefs.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "economy/Dialog_adStamp.h"
#include "economy/Lobby_shop_tap.h"
#include "economy/Resource.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/Attendance.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_account.h"
#include "lobby/Title.h"
#include "meta/Quest.h"
#include "meta/Setting.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "playerdata/userData_quests.h"
#include "playerdata/userData_stats.h"
#include "playerdata/userData_transfer.h"
#include "support/PartnerServer.h"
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

template <class T>
T Await(qmtest::TestGame& game, engine::Task<T> task) {
    EXPECT_TRUE(game.Runtime().RunUntil([&] { return task.IsDone(); }, 10));
    if constexpr (!std::is_void_v<T>) return task.Result();
}

// Experience moves through the levels (each needs 10 more than the last); a call that gains
// levels grants one energy stone however many it gains; every call saves.
TEST(LobbyBegin, ExperienceRaisesTheLevelAndOneEnergyStonePerLevellingCall) {
    SignedInLobby lobby;
    struct Case {
        int exp;
        int levelId, left;
        const char* label;
        float fill;
        int stones;
    } cases[] = {{25, 1, 15, "Lv.2", 0.75f, 1},
                 {0, 1, 15, "Lv.2", 0.75f, 0},
                 {5, 2, 0, "Lv.3", 0.0f, 1},
                 {30 + 40 + 50, 5, 0, "Lv.6", 0.0f, 1}};
    userData::level_id(0);
    userData::exp(0);
    for (const Case& c : cases) {
        const int before = Await(lobby.game, Resource::getValue("stone_energy")).value_or(-1);
        userData_transfer::Clear_localData("player_stats");
        Lobby_account::Increase_exp(c.exp);
        EXPECT_EQ(userData::level_id(), c.levelId) << c.exp;
        EXPECT_EQ(userData::exp(), c.left) << c.exp;
        EXPECT_EQ(Lobby_account::t_level()->text(), c.label);
        EXPECT_FLOAT_EQ(Lobby_account::exp_bar()->fillAmount(), c.fill);
        lobby.game.WaitReal(1);
        EXPECT_EQ(Await(lobby.game, Resource::getValue("stone_energy")).value_or(-1), before + c.stones)
            << c.exp;
        EXPECT_EQ(userData_transfer::LoadLocal("player_stats").read, Read::Found) << "saved: " << c.exp;
    }
}

// The title's return for a language change stops play, sets 1x and marks the restart.
TEST(LobbyBegin, TheTitleComesBackForALanguageChange) {
    SignedInLobby lobby;
    Timespeed::Set_3x();
    Title::Show_restart();
    EXPECT_TRUE(Title::isShow);
    EXPECT_TRUE(Title::tr()->activeSelf());
    EXPECT_TRUE(Title::isRestart);
    EXPECT_FALSE(states::isPlay);
    EXPECT_FALSE(states::isPause);
    EXPECT_FALSE(states::isIngamePlay);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    Title::isRestart = false;
}

// The menus from the HUD: the bottom buttons switch the lobby windows, the top buttons open
// their pop-ups over the window that is showing and unmark the bottom row, and a name of no
// menu hides every window.
TEST(LobbyBegin, TheMenusSwitchWindowsAndPopUpsOpenOverThem) {
    SignedInLobby lobby;
    qmtest::TestGame& g = lobby.game;
    ASSERT_TRUE(g.Press("canvas/ui_new/dialog_notice/layout/btns/btn_ok"));
    ASSERT_TRUE(g.WaitInactive("canvas/ui_new/waiting", 10));
    ASSERT_TRUE(g.Press("canvas/ui_new/title/layout/btns/btn_start"));
    g.WaitReal(3.5);  // the black fade takes presses meanwhile
    const std::string hud = "canvas/ui_new/window/hud/", window = "canvas/ui_new/window/";
    ASSERT_TRUE(g.WaitActive(window + "map", 5)) << "the lobby opens on the map";
    auto marked = [&](const std::string& menu) {
        return engine::FindPath(hud + "btns/btn_" + menu + "/selector")->activeSelf();
    };

    ASSERT_TRUE(g.Press(hud + "btns/btn_base"));
    g.WaitFrames(2);
    EXPECT_TRUE(g.ExpectInactive(window + "map"));
    EXPECT_TRUE(marked("base"));
    ASSERT_TRUE(g.Press(hud + "btns/btn_map"));
    EXPECT_TRUE(g.WaitActive(window + "map", 5));
    EXPECT_TRUE(marked("map"));

    struct PopUp {
        const char* button;
        const char* panel;
        void (*hide)();
    } popUps[] = {{"top/btn_quest", "dialog_quest", Quest::Hide},
                  {"top/btn_setting", "dialog_setting", Setting::Hide},
                  {"top/btn_adStamp", "dialog_adStamp", Dialog_adStamp::Hide}};
    for (const PopUp& p : popUps) {
        ASSERT_TRUE(g.Press(hud + p.button)) << p.button;
        EXPECT_TRUE(g.WaitActive(window + p.panel, 5)) << p.panel;
        EXPECT_TRUE(engine::FindPath(window + "map")->activeSelf()) << p.panel << " hides nothing";
        EXPECT_FALSE(marked("map")) << p.panel;
        p.hide();
        g.WaitReal(1);
        Lobby::Set_menu_selector("map");
    }

    Lobby::Press_menu("attendance");
    EXPECT_TRUE(Attendance.isShow);
    EXPECT_FALSE(engine::FindPath(window + "map")->activeSelf());
    Lobby::Press_menu("nothing");
    EXPECT_FALSE(Attendance.isShow);
    for (const std::string& menu : Lobby::menu_names) EXPECT_FALSE(marked(menu)) << menu;
}

// A day roll-over with yesterday's stamp: the daily refill, four new offers, the consolation
// counter, the daily quests back to 0 and today's stamp; two calls make one roll-over. The
// next Monday the week rolls over too.
TEST(LobbyBegin, ADayRollOverRefillsDrawsOffersAndResetsAndAMondayResetsTheWeek) {
    SignedInLobby lobby;
    qmtest::TestGame& g = lobby.game;
    EXPECT_TRUE(Await(g, Resource::Decrease("stone_death", 60)).all());
    EXPECT_TRUE(Await(g, Resource::Decrease("sweep", 8)).all());
    userData::countInfiniteFailRewardDaily(0);
    userData::data_quest[2] = 30;   // a daily kill quest under way
    userData::data_quest[21] = 40;  // a weekly one
    for (int grade = 1; grade <= 4; ++grade) prefs::Del(Lobby_shop_tap::OfferKey(grade));
    Await(g, TimeManager_stamp::Check("LASTTIME_CHECKED_DAILY", -24 * 3600));

    engine::Task<void> first = Lobby::Check_dailyItems();
    engine::Task<void> second = Lobby::Check_dailyItems();
    EXPECT_TRUE(second.IsDone()) << "one roll-over at a time";
    Await(g, std::move(first));
    const std::pair<const char*, int> refilled[] = {{"stone_death", 100},
                                                    {"sweep", 10},
                                                    {"CHARGELEFT_DSTONE_DAILY_GEM", 10},
                                                    {"CHARGELEFT_DSTONE_DAILY_AD", 5},
                                                    {"CHARGELEFT_SWEEP_DAILY_AD", 1},
                                                    {"CHARGELEFT_SWEEP_DAILY_GEM", 2}};
    for (const auto& [key, amount] : refilled)
        EXPECT_EQ(Await(g, Resource::getValue(key)).value_or(-1), amount) << key;
    for (int grade = 1; grade <= 4; ++grade)
        EXPECT_TRUE(prefs::Is(Lobby_shop_tap::OfferKey(grade))) << "offer of grade " << grade;
    g.WaitReal(1);
    EXPECT_EQ(userData::countInfiniteFailRewardDaily(), 3);
    EXPECT_EQ(userData::GetQuest_state(2), 0);
    EXPECT_EQ(userData::GetQuest_state(21), 40) << "a day leaves the week alone";
    EXPECT_TRUE(Await(g, TimeManager_stamp::IsCheckedToday_daily()));

    // The next Monday, shortly after midnight of the trusted clock.
    const DateTime now = Await(g, states::time->getNow());
    const int daysToMonday = (8 - now.dayOfWeek()) % 7 == 0 ? 7 : (8 - now.dayOfWeek()) % 7;
    const DateTime monday = now.Date().AddDays(daysToMonday).AddSeconds(60);
    engine::DeviceClock::Set(engine::DeviceClock::UtcNowMs() + MillisBetween(now, monday));
    Await(g, Lobby::Check_dailyItems());
    Await(g, Lobby::Check_weeklyItems());
    EXPECT_EQ(userData::GetQuest_state(21), 0) << "the week rolled over";
    EXPECT_TRUE(Await(g, TimeManager_stamp::IsCheckedThisWeek_weekly()));
}

// Both resets run in the first lobby start of a week (a new player's, here): the week's reset
// ends while the day's reset is still on its way, so the day's run hook comes after it and
// the weekly run quests count the day of the reset, which is played in the new week (1 of 5,
// not 0).
TEST(LobbyBegin, InTheLobbyStartThatResetsTheWeekTheWeeklyRunQuestsCountThatDay) {
    SignedInLobby lobby;
    qmtest::TestGame& g = lobby.game;
    ASSERT_TRUE(g.Runtime().RunUntil(
        [] { return !Lobby::isChecking_dailyItems && !Lobby::isChecking_weeklyItems; }, 5));
    EXPECT_TRUE(Await(g, TimeManager_stamp::IsCheckedThisWeek_weekly())) << "the week was reset";
    EXPECT_TRUE(Await(g, TimeManager_stamp::IsCheckedToday_daily())) << "and the day";
    EXPECT_EQ(userData::GetQuest_state(1), 1) << "the daily run quest counts the day";
    EXPECT_EQ(userData::GetQuest_state(20), 1) << "and so does the weekly one, after the week's reset";
}

// Every lobby start tells the partner's service of the player (a guest's form has 13
// fields); the restart after a language change does not, and a refusing service changes
// nothing the player has.
TEST(LobbyBegin, EachLobbyStartPostsThePartnerCheckAndTheRestartDoesNot) {
    SignedInLobby lobby;
    qmtest::PartnerServer partner;
    ASSERT_TRUE(partner.running());
    const std::string before = configs::URL_TESSALY;
    configs::URL_TESSALY = partner.BaseUrl();
    auto formsSoon = [&](size_t n) {
        return lobby.game.Runtime().RunUntil([&] { return partner.Forms().size() >= n; }, 5);
    };
    for (int start = 1; start <= 2; ++start) {
        Await(lobby.game, Lobby::Begin());
        ASSERT_TRUE(formsSoon(start)) << "start " << start;
    }
    EXPECT_EQ(partner.Forms()[0].size(), 13u);
    EXPECT_EQ(partner.Forms()[0], partner.Forms()[1]);
    Await(lobby.game, Lobby::Begin_restart());
    lobby.game.WaitReal(2);
    EXPECT_EQ(partner.Forms().size(), 2u);

    partner.AnswerWith(500);
    const auto stats = userData::data_player_stats;
    Await(lobby.game, Lobby::Begin());
    ASSERT_TRUE(formsSoon(3));
    lobby.game.WaitReal(1);
    EXPECT_EQ(userData::data_player_stats.at("level_id"), stats.at("level_id"));
    EXPECT_TRUE(states::isPlay);
    configs::URL_TESSALY = before;
}

}  // namespace

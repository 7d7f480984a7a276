// Quest progress through the hooks, the claims that pay a finished quest and the daily and
// weekly resets, on the game's sheets against the backend stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Toast.h"
#include "economy/EconomyGame.h"
#include "economy/Rewards.h"
#include "engine/Time.h"
#include "lobby/Lobby.h"
#include "meta/Quest.h"
#include "meta/Quest_tap.h"
#include "playerdata/userData.h"
#include "playerdata/userData_quests.h"
#include "playerdata/userData_transfer.h"
#include "sheets/json_quest.h"

namespace {

using namespace qm;

// Default device clock: 2026-01-01 00:00 UTC, a Thursday.
constexpr const char* kYesterday = "20251231120000";
// Falls before Monday 29 December, so from any day of January 2026 it counts as an earlier week
// and makes the weekly reset due.
constexpr const char* kLastWeek = "20251224120000";

// The quest states, the save queue and the focused tab are static and outlive a test. The
// constructor puts them back to a known start, and each test then writes the quest states it needs
// straight into userData.
class QuestClaimTest : public qmtest::EconomyGame {
  protected:
    QuestClaimTest() {
        userData::data_quest.clear();
        userData_transfer::que().clear();
        // Claim all works on the focused tab, so a tab left over from another test would change
        // which quests it pays.
        Quest_tap::focusedTap = "daily";
    }
    // Gives the index of the group's first entry in the save queue, or -1 when it is not queued.
    // Comparing two results gives the order of saving, but -1 is less than every index, so a
    // missing group would pass as "earlier" unless its presence is checked as well.
    int QueuedAt(const std::string& group) {
        const auto& q = userData_transfer::que();
        auto it = std::find(q.begin(), q.end(), group);
        return it == q.end() ? -1 : static_cast<int>(it - q.begin());
    }
    // Ends the roll-over checks of the day and week, so only the test's own resets run.
    void MarkChecked(const std::string& daily, const std::string& weekly) {
        // Stamps are written as year, month, day, hour, minute and second without separators. Both
        // are set together because a stale one would let the other roll-over run and change the
        // states under test.
        userData::data_timeStamps["LASTTIME_CHECKED_DAILY"] = daily;
        userData::data_timeStamps["LASTTIME_CHECKED_WEEKLY"] = weekly;
    }
};

TEST_F(QuestClaimTest, AClearOfStageFiveCountsForTargetFiveAndAnyStageNotForThree) {
    // The game's sheet, with special quest 41 aiming at stage 5 and 43 at stage 3.
    nlohmann::json data = nlohmann::json::parse(qmtest::ReadGameSheet("5630_data.json"));
    // Ids and target values are strings in the sheet's JSON, so they are compared and written as
    // strings.
    for (auto& row : data["quest"]) {
        if (row["id"] == "41") row["target_value"] = "5";
        if (row["id"] == "43") row["target_value"] = "3";
    }
    qm::json::Sheets sheets = qmtest::GameSheets();
    // The second of the game's sheets is replaced by the edited JSON. The parse must come before
    // the first hook, because the hooks read the goals and targets from the parsed sheets.
    sheets[1].second = data.dump();
    ASSERT_TRUE(qm::json::ParsingSheets(sheets));

    userData::data_quest = {{4, 2}};  // daily "clear general" quest, one clear before its goal 3
    userData::data_player_stats.erase("STATE_QUEST_DAILY_MISSION");
    // Stage ids count from 0, so id 4 is stage 5. It matches the target 5 of quest 41 and not the
    // target 3 of quest 43, while quests without a target take any stage.
    Quest::Check_clearGeneral(4);
    EXPECT_EQ(userData::GetQuest_state(4), 3) << "no target: any stage";
    EXPECT_EQ(userData::GetQuest_state(22), 1);
    EXPECT_EQ(userData::GetQuest_state(31), 1);
    EXPECT_EQ(userData::GetQuest_state(41), 1) << "target 5";
    EXPECT_EQ(userData::GetQuest_state(43), 0) << "target 3";
    EXPECT_TRUE(Toast::isShow);
    EXPECT_EQ(TextAt("toast/layout/btn/t"), "Quest completed");
    // Quest 4 goes from 2 to its goal 3 and the special quest 41 from 0 to its goal 1. Two quests
    // finish, yet the daily counter rises by one, because a special quest has no part in it.
    EXPECT_EQ(userData::GetQuest_state_dailyMission(), 1) << "only the daily quest counts";

    Quest::Check_kill();
    EXPECT_EQ(userData::GetQuest_state(2), 1);
    EXPECT_EQ(userData::GetQuest_state_dailyMission(), 1) << "an unfinished quest counts nothing";
    Run(Quest::Process_reward(4));
    EXPECT_EQ(userData::GetQuest_state(4), -1);
    EXPECT_EQ(userData::GetQuest_state_dailyMission(), 1) << "a claim changes no counter";
}

TEST_F(QuestClaimTest, AClaimPaysTheRewardAndLeavesTheClaimedState) {
    // A state is the progress counted so far, and -1 stands for claimed. A claim pays only when
    // the state has reached the goal: quest 2 at 50 of 50 pays, quest 8 at 120 of 200 does not.
    struct Case {
        int id;
        int state;
        int after;         // the state the claim leaves
        const char* code;  // the currency paid
        int paid;
    } cases[] = {
        {2, 50, -1, "GE", 80},     // daily: claimed
        {20, 5, -1, "GE", 500},    // weekly: claimed
        {30, 500, 0, "GE", 200},   // repeat: starts again
        {36, 100, -1, "GE", 300},  // special: claimed for good
        {41, 1, -1, "BU", 1},      // a box resource
        {8, 120, 120, "GE", 0},    // not finished: nothing
        {1, -1, -1, "GE", 0},      // claimed already: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Balances({{"GE", 1000}, {"BU", 0}});
        // The whole map is replaced, so nothing from the previous case can be claimed or saved in
        // this one.
        userData::data_quest = {{c.id, c.state}};
        userData_transfer::que().clear();
        Run(Quest::Process_reward(c.id));
        EXPECT_EQ(userData::GetQuest_state(c.id), c.after);
        // The starting balance is 1000 for GE and 0 for BU. Quest 2 must end at 1000 + 80 = 1080,
        // quest 41 at 0 + 1 = 1, and an unpaid case at its starting balance.
        EXPECT_EQ(BackendBalance(c.code), (std::string(c.code) == "GE" ? 1000 : 0) + c.paid);
        EXPECT_EQ(Changes().size(), c.paid > 0 ? 1u : 0u);
        EXPECT_EQ(QueuedAt("quest") >= 0, c.paid > 0);
        EXPECT_EQ(Rewards::tr()->activeSelf(), c.paid > 0) << "the reward window shows the grant";
        // Closed after every case, so that the next one can't take this window for its own.
        Rewards::Press_close();
    }
}

TEST_F(QuestClaimTest, ARefusedPaymentKeepsTheQuestClaimableAndTwoPressesPayOnce) {
    Balances({{"GE", 1000}});
    userData::data_quest = {{2, 50}};
    // Refuses one charge only, so the claims further down reach the backend normally.
    backend().RefuseNext("Currency.Charge", "50001");
    game.ExpectError("RESOURCE INCREASE ALL FAIL");
    Run(Quest::Process_reward(2));
    EXPECT_EQ(userData::GetQuest_state(2), 50) << "still claimable";
    EXPECT_EQ(BackendBalance("GE"), 1000);

    // Calling the claim already starts it and runs it up to its first wait, here the answer of the
    // backend. Both later calls therefore meet a claim in progress and must end at once, without a
    // wait of their own.
    engine::Task<void> first = Quest::Process_reward(2);
    engine::Task<void> second = Quest::Process_reward(2);
    EXPECT_TRUE(second.IsDone()) << "a claim of the same quest runs already";
    // Quest 2 is the only quest in the map, so once it is passed over there is nothing left to
    // claim and the task is done on return.
    engine::Task<void> all = Quest::Process_receiveAll();
    EXPECT_TRUE(all.IsDone()) << "claim all leaves a quest that is being claimed";
    Run(std::move(first));
    EXPECT_EQ(userData::GetQuest_state(2), -1);
    // 1000 + 80. A second payment would show as 1160.
    EXPECT_EQ(BackendBalance("GE"), 1080);
}

TEST_F(QuestClaimTest, ClaimAllPaysTheCurrentTabInOneGrantAndPutsARefusalBack) {
    Balances({{"GE", 1000}, {"SS", 0}});
    // Quests 2 and 4 are finished daily quests, 8 is a daily quest at 7 of 200, and 20 is a
    // finished weekly quest. The copy is kept so that the whole map can be compared after the
    // refusal.
    const tsl::ordered_map<int, int> states = {{2, 50}, {4, 3}, {8, 7}, {20, 5}};
    userData::data_quest = states;
    backend().RefuseNext("Currency.Charge", "50001");
    game.ExpectError("RESOURCE INCREASE ALL FAIL");
    Run(Quest::Process_receiveAll());
    EXPECT_EQ(userData::data_quest, states) << "nothing paid, nothing claimed";

    // Drops the refused attempt from the record, so that the next check sees only the calls of the
    // second claim.
    recorder->sent.clear();
    Run(Quest::Process_receiveAll());
    // Two quests paying two different currencies still make a single call, so a refusal can't
    // leave one of them paid and the other not.
    EXPECT_EQ(Changes(), std::vector<std::string>{"Charge"});
    EXPECT_EQ(BackendBalance("GE"), 1080);
    EXPECT_EQ(BackendBalance("SS"), 30);  // quest 4 pays 30 spirit stones
    EXPECT_EQ(userData::GetQuest_state(2), -1);
    EXPECT_EQ(userData::GetQuest_state(4), -1);
    EXPECT_EQ(userData::GetQuest_state(8), 7);
    EXPECT_EQ(userData::GetQuest_state(20), 5) << "another tab's quest stays";
    // Quest 20 is still at its goal of 5. The badge looks at the quests of every tab, so it stays
    // lit although the daily tab has nothing left to claim.
    Quest::Check_new();
    EXPECT_TRUE(Quest::isNew);

    // A tab without finished quests grants nothing and opens no window.
    Rewards::Press_close();
    recorder->sent.clear();
    userData_transfer::que().clear();
    Run(Quest::Process_receiveAll());
    EXPECT_TRUE(Changes().empty());
    EXPECT_FALSE(Rewards::tr()->activeSelf());
    EXPECT_EQ(QueuedAt("quest"), -1);
}

TEST_F(QuestClaimTest, TheDailyResetSavesBeforeItStampsTheDayAndRunsOncePerDay) {
    MarkChecked(kYesterday, "20260101000000");
    // One quest for each situation: daily claimed (1), finished (2) and in progress (8), weekly
    // below its goal (20, 21) and special (36). Quest 3 is left out on purpose.
    userData::data_quest = {{1, -1}, {2, 50}, {8, 7}, {20, 2}, {21, 9}, {36, 100}};
    userData::data_player_stats["STATE_QUEST_DAILY_MISSION"] = 6;
    for (int chest : {0, 1}) userData::Set_isRewarded_dailyMission(chest);
    userData::Set_isRewarded_weeklyMission(0);

    // The first check is started but not finished, which is the state in which the second call
    // must return at once. Running both in full would reset the quests twice.
    engine::Task<void> check = Lobby::Check_dailyItems();
    engine::Task<void> again = Lobby::Check_dailyItems();
    EXPECT_TRUE(again.IsDone()) << "a check that runs already is not run twice";
    Run(std::move(check));

    // The state goes from -1 to 0 by the reset and to 1 by the run hook. Counting before the reset
    // would lose today's run.
    EXPECT_EQ(userData::GetQuest_state(1), 1) << "reset, then the run hook counts today";
    EXPECT_EQ(userData::GetQuest_state(2), 0);
    EXPECT_EQ(userData::GetQuest_state(8), 0);
    EXPECT_EQ(userData::GetQuest_state(3), 0) << "missing daily quests are added at 0";
    // A quest without an entry also reads as 0, so only this line shows that the entry was really
    // added.
    EXPECT_TRUE(userData::data_quest.contains(3));
    EXPECT_EQ(userData::GetQuest_state(20), 3) << "the weekly run quest counts the day";
    EXPECT_EQ(userData::GetQuest_state(21), 9);
    EXPECT_EQ(userData::GetQuest_state(36), 100) << "special quests are never reset";
    // The counter drops from 6 to 0 and then rises to 1, because quest 1 has a goal of 1 and is
    // finished by the run hook.
    EXPECT_EQ(userData::GetQuest_state_dailyMission(), 1) << "the run quest finished anew";
    for (int chest : {0, 1, 2}) EXPECT_FALSE(userData::Is_rewarded_dailyMission(chest));
    EXPECT_TRUE(userData::Is_rewarded_weeklyMission(0));
    // Only the date part is compared, since the time of day in the stamp depends on when the check
    // ran.
    EXPECT_EQ(userData::data_timeStamps.at("LASTTIME_CHECKED_DAILY").substr(0, 8), "20260101");

    // Once stamped, the day's next check resets nothing.
    userData::data_quest[2] = 10;
    // Quest 2 was set to 10 just before, a value that a second reset would turn back into 0.
    Run(Lobby::Check_dailyItems());
    EXPECT_EQ(userData::GetQuest_state(2), 10);
    EXPECT_EQ(userData::GetQuest_state(1), 1);

    // The reset itself queues the quest group and the statistics before the day stamp (the
    // roll-over's other steps write stamps of their own earlier).
    userData_transfer::que().clear();
    // Called directly, on a queue emptied just before, so the first stamp entry found is the one
    // this reset wrote.
    Run(Quest::Init_dailyQuest());
    // Without these two checks a group that was never queued would give -1 and satisfy the order
    // checks below.
    ASSERT_GE(QueuedAt("quest"), 0);
    ASSERT_GE(QueuedAt("player_stats"), 0);
    // With this order, an interruption between the saves leaves the day unstamped and the reset
    // due again. The other way round, the day would be marked as done with yesterday's progress
    // still stored.
    EXPECT_LT(QueuedAt("quest"), QueuedAt("time_stamps")) << "saved before the stamp";
    EXPECT_LT(QueuedAt("player_stats"), QueuedAt("time_stamps"));
}

TEST_F(QuestClaimTest, TheWeeklyResetRunsOnMondayForLastWeeksStamp) {
    // Four days and one hour after Thursday 00:00 UTC is Monday 5 January, 01:00 UTC, in a new
    // quest week.
    engine::DeviceClock::Set(engine::DeviceClock::UtcNowMs() + 4LL * 24 * 3600 * 1000 +
                             3600 * 1000);  // Monday
    MarkChecked("20260105000000", kLastWeek);
    userData::data_quest = {{2, 50}, {20, 5}, {21, -1}, {30, 7}};
    userData::data_player_stats["STATE_QUEST_WEEKLY_MISSION"] = 8;
    for (int chest : {0, 1, 2}) userData::Set_isRewarded_weeklyMission(chest);
    userData::Set_isRewarded_dailyMission(2);

    Run(Lobby::Check_weeklyItems());
    EXPECT_EQ(userData::GetQuest_state(20), 0);
    EXPECT_EQ(userData::GetQuest_state(21), 0) << "claimed weekly quests start again";
    EXPECT_EQ(userData::GetQuest_state(2), 50) << "daily quests stay";
    EXPECT_EQ(userData::GetQuest_state(30), 7) << "repeat quests stay";
    // No run hook follows the weekly reset, so the counter and quest 20 stay at 0, unlike the
    // daily reset, which ends with one run counted.
    EXPECT_EQ(userData::GetQuest_state_weeklyMission(), 0);
    for (int chest : {0, 1, 2}) EXPECT_FALSE(userData::Is_rewarded_weeklyMission(chest));
    EXPECT_TRUE(userData::Is_rewarded_dailyMission(2));
    EXPECT_EQ(userData::data_timeStamps.at("LASTTIME_CHECKED_WEEKLY").substr(0, 8), "20260105");
    EXPECT_LT(QueuedAt("quest"), QueuedAt("time_stamps"));
    EXPECT_LT(QueuedAt("player_stats"), QueuedAt("time_stamps"));

    // Any progress above 0 will do here: a second reset in the same week would wipe it.
    userData::data_quest[20] = 3;
    Run(Lobby::Check_weeklyItems());
    EXPECT_EQ(userData::GetQuest_state(20), 3) << "one reset per week";
}

}  // namespace

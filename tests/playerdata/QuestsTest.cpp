// Quest progress, the mission counters and chest marks, the collection book and the news
// states.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/prefs.h"
#include "engine/storage/Storage.h"
#include "playerdata/userData.h"
#include "playerdata/userData_collection.h"
#include "playerdata/userData_news.h"
#include "playerdata/userData_quest.h"
#include "playerdata/userData_quests.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// Copies the record into a list so that a comparison covers the order of the keys as well as their
// values, and a leftover or missing key fails too.
Entries Stats() {
    return {userData::data_player_stats.begin(), userData::data_player_stats.end()};
}

// A quest's state is one number: 0 for untouched or reset, a positive count of steps, and -1 for
// completed. A step just adds one, so a step after completion goes from -1 to 0 and the quest
// looks untouched again. The userData_quest names have to act on the same data: two Progress calls
// give 2.
TEST(QuestProgress, StatesStepResetAndComplete) {
    struct Case {
        const char* name;
        // Run in order on quest 1; the order matters, as completing and then stepping gives
        // another state than the reverse.
        std::vector<std::function<void()>> steps;
        int state;
    } cases[] = {
        {"never touched", {}, 0},
        {"a step from nothing", {[] { userData::SetQuest_increase(1); }}, 1},
        {"steps add up", {[] { userData::SetQuest_state(1, 3); }, [] { userData::SetQuest_increase(1); }}, 4},
        {"completed", {[] { userData::SetQuest_increase(1); }, [] { userData::SetQuest_complete(1); }}, -1},
        {"a step after completion",
         {[] { userData::SetQuest_complete(1); }, [] { userData::SetQuest_increase(1); }},
         0},
        {"a reset", {[] { userData::SetQuest_state(1, 5); }, [] { userData::SetQuest_reset(1); }}, 0},
        {"older names", {[] { userData_quest::Progress(1); }, [] { userData_quest::Progress(1); }}, 2},
        {"older reward name", {[] { userData_quest::Progress(1); }, [] { userData_quest::GetReward(1); }}, 0},
    };
    for (const auto& c : cases) {
        // Quest data is global, so without this the steps of one row would add to the next.
        userData::data_quest.clear();
        for (const auto& step : c.steps) step();
        EXPECT_EQ(userData::GetQuest_state(1), c.state) << c.name;
        // No row touches quest 2, so a change here would mean a call ignored its id.
        EXPECT_EQ(userData::GetQuest_state(2), 0) << c.name;
    }
    userData::data_quest.clear();
    userData::SetQuest_reset(7);
    EXPECT_TRUE(userData::data_quest.contains(7));  // a reset writes the 0
    // The quest is now present with state 0, which shows that isReward does not go by presence
    // alone.
    EXPECT_FALSE(userData_quest::isReward(7));
}

// Mission counters and chest marks are keys in the player statistics, next to unrelated entries. A
// reset therefore has to pick out the keys of its own period; level_id is there to show that both
// resets leave the rest alone.
TEST(QuestProgress, MissionResetsClearOnlyTheirPeriod) {
    userData::data_player_stats = {{"level_id", 4}};
    for (int i = 0; i < 3; ++i) userData::IncreaseQuest_state_dailyMission();
    userData::IncreaseQuest_state_weeklyMission();
    // Chest 1 is marked twice on purpose: its mark must stay 1 and not count up to 2.
    for (int chest : {0, 1, 2, 1}) userData::Set_isRewarded_dailyMission(chest);
    userData::Set_isRewarded_weeklyMission(2);
    EXPECT_EQ(userData::GetQuest_state_dailyMission(), 3);
    EXPECT_EQ(userData::GetQuest_state_weeklyMission(), 1);
    EXPECT_TRUE(userData::Is_rewarded_dailyMission(1));
    // Chest 1 is marked for the day but only chest 2 for the week, so the two periods must not
    // share marks.
    EXPECT_FALSE(userData::Is_rewarded_weeklyMission(1));
    EXPECT_EQ(userData::data_player_stats.at("IS_REWARDED_QUEST_DAILY_MISSION_1"), 1);

    userData::ResetQuest_dailyMission();
    // The daily keys are gone, not set to 0, and the weekly ones keep their values. Reading the
    // daily counter afterwards still answers 0 from the absent key.
    EXPECT_EQ(Stats(), (Entries{{"level_id", 4},
                                {"STATE_QUEST_WEEKLY_MISSION", 1},
                                {"IS_REWARDED_QUEST_WEEKLY_MISSION_2", 1}}));
    EXPECT_EQ(userData::GetQuest_state_dailyMission(), 0);
    userData::ResetQuest_weeklyMission();
    EXPECT_EQ(Stats(), (Entries{{"level_id", 4}}));
}

// An entry counts as completed once it is present under its category, and its value tells whether
// the reward is still due: Add stores 1 and Set_rewarded stores 0. That is why rewarding an entry
// that was not collected also makes it completed.
TEST(Collection, EntriesAreCollectedThenRewarded) {
    struct Case {
        const char* name;
        std::function<void()> act;
        bool completed, rewarded;
    } cases[] = {
        {"never collected", [] {}, false, false},
        {"collected", [] { userData_collection::Add("artifact", 3); }, true, false},
        {"collected and rewarded",
         [] {
             userData_collection::Add("artifact", 3);
             userData_collection::Set_rewarded("artifact", 3);
         },
         true, true},
        {"rewarded without being collected", [] { userData_collection::Set_rewarded("artifact", 3); }, true,
         true},
        {"another category", [] { userData_collection::Add("unit", 3); }, false, false},
    };
    for (const auto& c : cases) {
        userData::data_collection.clear();
        c.act();
        EXPECT_EQ(userData_collection::isCompleted("artifact", 3), c.completed) << c.name;
        EXPECT_EQ(userData_collection::isRewarded("artifact", 3), c.rewarded) << c.name;
    }
    // Compares addresses: data() must hand out the shared record itself, since a copy would lose
    // changes made through it.
    EXPECT_EQ(&userData_collection::data(), &userData::data_collection);
}

TEST(Collection, KeptFormsRoundTripAndADamagedOneLosesNothing) {
    qmtest::TempDir dir;
    engine::Storage storage{dir.path()};
    userData_collection::Add("artifact", 3);
    userData_collection::Set_rewarded("artifact", 5);
    userData_collection::Save();
    // Memory is emptied so that the values checked after the load can only have come from storage.
    userData::data_collection.clear();
    userData_collection::Load();
    EXPECT_EQ(userData::data_collection["artifact"][3], 1);
    EXPECT_EQ(userData::data_collection["artifact"][5], 0);

    // Replaces the kept text with a well-formed value of the wrong shape: a number where the ids
    // of a category belong. The load must then leave memory as it was, with entries 3 and 5 both
    // still there.
    prefs::Set_data("data_collection", "dic_string_int", Value(Dict{{"artifact", Value(1)}}));
    userData_collection::Load();
    EXPECT_EQ(userData::data_collection["artifact"].size(), 2u);

    userData_news::data[4] = 2;
    userData_news::Save();
    // Init empties memory but leaves the stored value, so the next load brings 4 back with its 2.
    // Reset, further down, also removes the stored key, and a load after it finds nothing.
    userData_news::Init();
    EXPECT_TRUE(userData_news::data.empty());
    userData_news::Load();
    EXPECT_EQ(userData_news::data.at(4), 2);
    userData_news::Reset();
    EXPECT_FALSE(prefs::Is("data_news"));
    userData_news::Load();
    EXPECT_TRUE(userData_news::data.empty());
}

}  // namespace

// The quest progress hooks over the game's quest sheet: which quests a hook advances, goals,
// the mission counters, the saves in and out of a battle, and the badge.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/Toast.h"
#include "economy/EconomyGame.h"
#include "meta/Quest.h"
#include "playerdata/userData.h"
#include "playerdata/userData_quests.h"
#include "playerdata/userData_transfer.h"
#include "sheets/json_quest.h"

namespace {

using namespace qm;

// Starts every test without quest progress and with an empty save queue, so each state or queued
// group found later comes from the hooks the test called.
class QuestTest : public qmtest::EconomyGame {
  protected:
    QuestTest() {
        userData::data_quest.clear();
        userData_transfer::que().clear();
    }
    // The battle flag is static and one test raises it. Clearing it here works even when an
    // assertion ends that test early, and keeps the later tests out of battle.
    ~QuestTest() override { states::isIngamePlay = false; }
    bool Queued(const std::string& group) {
        for (const auto& key : userData_transfer::que())
            if (key == group) return true;
        return false;
    }
    bool BadgeActive() {
        // A badge that isn't found reads as unlit, so only the checks for a lit badge prove that
        // this path is right.
        engine::GameObject* badge = engine::Find(*v::trUI_new(), "window/hud/top/btn_quest/new");
        return badge && badge->activeSelf();
    }
};

TEST_F(QuestTest, EachHookAdvancesItsQuestsOfTheStageCleared) {
    struct Case {
        const char* name;
        std::function<void()> hook;
        std::set<int> advanced;
    } cases[] = {
        // Stage id 9 is stage 10: quests without a target and quest 42 (target 10).
        {"general stage 10", [] { Quest::Check_clearGeneral(9); }, {4, 22, 31, 42}},
        {"tiny stage 1", [] { Quest::Check_clearTiny(0); }, {5, 23, 45}},
        {"boss stage 2", [] { Quest::Check_clearBoss(1); }, {9, 27}},
        {"kill", [] { Quest::Check_kill(); }, {2, 8, 21, 30, 36, 37, 38, 39}},
        {"nickname", [] { Quest::Check_nickname(); }, {40}},
        {"run", [] { Quest::Check_run(); }, {1, 20}},
        {"level-up", [] { Quest::Check_towerUpgrade_level(); }, {7, 25}},
        {"grade-up", [] { Quest::Check_towerUpgrade_grade(); }, {26, 52}},
        {"ad watched", [] { Quest::Check_adwatch(); }, {6, 24, 32}},
        {"console stage clear", [] { Quest::Check_clearStage(); }, {33}},
        {"unit box", [] { Quest::Check_openbox_unit(); }, {14, 15}},
        {"magic-stone box", [] { Quest::Check_openbox_magicstone(); }, {3, 16}},
        {"part box", [] { Quest::Check_openbox_part(); }, {17, 18}},
    };
    // Every quest of the sheet is checked, not just the listed ones, so a hook that advances one
    // quest too many fails as well. States start empty in each case, so one call must give exactly
    // 1.
    for (const Case& c : cases) {
        userData::data_quest.clear();
        userData_transfer::que().clear();
        c.hook();
        for (int id : json_quest::ids())
            EXPECT_EQ(userData::GetQuest_state(id), c.advanced.contains(id) ? 1 : 0)
                << c.name << " quest " << id;
        EXPECT_TRUE(Queued("quest")) << c.name;
    }
}

TEST_F(QuestTest, AQuestAtItsGoalOrClaimedCountsNothingMore) {
    // One kill quest just below its goal, one claimed and one already at its goal: only quest 2
    // can move.
    userData::data_quest = {{2, 49}, {8, -1}, {21, 1000}};
    userData::data_player_stats.erase("STATE_QUEST_DAILY_MISSION");
    Quest::Check_kill();
    EXPECT_EQ(userData::GetQuest_state(2), 50);  // finished now
    EXPECT_TRUE(Toast::isShow);
    EXPECT_EQ(userData::GetQuest_state_dailyMission(), 1);
    EXPECT_TRUE(Queued("player_stats"));
    EXPECT_TRUE(Quest::isNew);
    EXPECT_TRUE(BadgeActive());

    userData_transfer::que().clear();
    // These are all eight quests the kill hook advances, each at its goal or claimed. Had one been
    // left out, it would start at 1 and queue a save, and the empty queue below would fail.
    userData::data_quest = {{2, 50},   {8, -1},    {21, 1000}, {30, 500},
                            {36, 100}, {37, 1000}, {38, 5000}, {39, 20000}};
    Quest::Check_kill();
    EXPECT_EQ(userData::GetQuest_state(2), 50);
    EXPECT_EQ(userData::GetQuest_state(8), -1);
    // Quest 2 added to the counter when it reached 50. Being at the goal during a later kill must
    // not add to it again.
    EXPECT_EQ(userData::GetQuest_state_dailyMission(), 1);
    EXPECT_TRUE(userData_transfer::que().empty());  // nothing advanced, nothing saved
}

TEST_F(QuestTest, InABattleOnlyTheMissionCounterIsSaved) {
    states::isIngamePlay = true;
    userData::data_quest = {{20, 4}};  // weekly run quest, goal 5
    // One run finishes two quests: the daily quest 1 goes from 0 to its goal 1 and the weekly
    // quest 20 from 4 to 5. Each adds to the counter of its own period.
    Quest::Check_run();
    EXPECT_EQ(userData::GetQuest_state(1), 1);
    EXPECT_EQ(userData::GetQuest_state(20), 5);
    EXPECT_EQ(userData::GetQuest_state_weeklyMission(), 1);
    EXPECT_EQ(userData::GetQuest_state_dailyMission(), 1);  // the daily run quest finished too
    EXPECT_TRUE(Queued("player_stats"));
    // The progress itself is held back in a battle and exists only in memory at this point, while
    // the counters are queued at once.
    EXPECT_FALSE(Queued("quest"));
    EXPECT_TRUE(Toast::isShow);
}

TEST_F(QuestTest, TheBadgeFollowsTheFirstFinishedQuest) {
    // The badge needs one quest at its goal. Quest 2 at 49 of 50 and a claimed quest 41 don't
    // light it, while 41 at 1 does, whatever the tab. The unlit cases come first, so the badge has
    // to turn on within the loop.
    struct Case {
        tsl::ordered_map<int, int> states;
        bool lit;
    } cases[] = {
        {{}, false},
        {{{2, 49}, {41, -1}}, false},
        {{{41, 1}}, true},
        {{{33, 20}}, true},
    };
    for (const Case& c : cases) {
        userData::data_quest = c.states;
        Quest::Check_new();
        EXPECT_EQ(Quest::isNew, c.lit);
        EXPECT_EQ(BadgeActive(), c.lit);
    }
}

}  // namespace

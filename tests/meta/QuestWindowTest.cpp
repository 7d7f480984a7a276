// The quest window: its tabs, the rows of each tab and their drawing, the claim buttons, the
// mission bar with its chests, and the rebuild after a language change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/keys.h"
#include "core/tool.h"
#include "economy/EconomyGame.h"
#include "economy/Rewards.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "meta/Quest.h"
#include "meta/Quest_item.h"
#include "meta/Quest_items.h"
#include "meta/Quest_mission.h"
#include "meta/Quest_tap.h"
#include "playerdata/timer_leftTime.h"
#include "playerdata/userData.h"
#include "playerdata/userData_quests.h"
#include "sheets/json_quest.h"
#include "sheets/json_resource.h"

namespace {

using namespace qm;

// Relative to the root of the game's windows, for lookups. Presses need the path from the scene's
// root, which the next constant builds from this one, so the order of the two definitions matters.
const std::string kPanel = "window/dialog_quest/";
const std::string kScene = "canvas/ui_new/" + kPanel;

std::string Y(const std::string& text) {
    return tool::Set_yellow(text);
}

// Tests draw the real window and read it back by object path. Quest states and the focused tab are
// static, so a test can set them directly and then open or redraw the window to see the result.
class QuestWindowTest : public qmtest::EconomyGame {
  protected:
    QuestWindowTest() {
        // Today's and this week's resets are done (the device clock starts on 2026-01-01).
        userData::data_timeStamps["LASTTIME_CHECKED_DAILY"] = "20260101000000";
        userData::data_timeStamps["LASTTIME_CHECKED_WEEKLY"] = "20260101000000";
        Quest_tap::focusedTap = "daily";
    }
    void Open() { Run(Quest::Process_show()); }
    // Gives null for a path that doesn't exist. Active() turns that into false, while the tests
    // that read a component expect the object to be there.
    engine::GameObject* At(const std::string& path) { return engine::Find(*v::trUI_new(), kPanel + path); }
    bool Active(const std::string& path) {
        engine::GameObject* o = At(path);
        return o && o->activeSelf();
    }
    // The listed rows' names, top first.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        // A destroyed row stays a child until the end of the frame, so it has to be skipped or a
        // redraw would seem to list the old and the new rows together.
        for (engine::GameObject* row : Quest::trContent()->Children())
            if (!row->IsBeingDestroyed()) out.push_back(row->name());
        return out;
    }
    // Rows are named after their quest id, so the ids of a type in sheet order can be compared
    // directly with Rows().
    static std::vector<std::string> IdsOf(const std::string& type) {
        std::vector<std::string> out;
        for (int id : json_quest::ids())
            if (json_quest::type(id) == type) out.push_back(std::to_string(id));
        return out;
    }
    std::string Row(int id, const std::string& part) {
        return "layout/scrollview/viewport/content/" + std::to_string(id) + "/" + part;
    }
};

TEST_F(QuestWindowTest, EachTabListsItsQuestsWithTheFinishedOnTop) {
    userData::data_quest = {{2, 50}, {4, 3}, {20, 5}, {30, -1}};
    Open();
    EXPECT_TRUE(Quest::isShow());
    EXPECT_EQ(TextAt(kPanel + "layout/top/t_title"), "Quests");
    EXPECT_EQ(TextAt(kPanel + "layout/btns/btn_receiveAll/t"), "Claim all");
    // Quests 2 and 4 are at their goals of 50 and 3. Quest 4 comes later in the sheet and so
    // stands above 2, and the nine others keep their order.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"4", "2", "1", "3", "5", "6", "7", "8", "9", "14", "17"}))
        << "finished quests first, in reverse sheet order";

    // The daily tab comes last because the window opens on it: a press on the current tab changes
    // nothing, so only here is it a real switch. It also leaves the daily countdown running for
    // the check after the loop.
    struct Case {
        const char* tab;
        const char* label;
        const char* desc;
        bool mission;
        bool dailyTimer, weeklyTimer;
    } cases[] = {
        {"weekly", "Weekly", "Weekly quests reset every Monday.", true, false, true},
        {"repeat", "Repeat", "Repeat quests start again each time you claim them.", false, false, false},
        {"special", "Special", "Special quests can be completed once per account.", false, false, false},
        {"daily", "Daily", "Daily quests reset every day at midnight.", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(game.Press(kScene + "layout/tap/btn_" + c.tab));
        EXPECT_EQ(Quest_tap::focusedTap, c.tab);
        // Checks all four buttons, so a highlight left on the previous tab fails too.
        for (const char* other : {"daily", "weekly", "repeat", "special"})
            EXPECT_EQ(Active(std::string("layout/tap/btn_") + other + "/color"), std::string(other) == c.tab);
        EXPECT_EQ(TextAt(kPanel + "layout/tap/btn_" + c.tab + "/t"), c.label);
        EXPECT_EQ(TextAt(kPanel + "layout/t_desc"), c.desc);
        EXPECT_EQ(Active("layout/scrollview/mission"), c.mission);
        if (std::string(c.tab) != "daily") {
            // Neither the repeat nor the special tab has a finished quest here, so their rows stay
            // in sheet order. The claimed repeat quest 30 keeps its place. The weekly order is
            // written out instead, with the finished quest 20 on top.
            std::vector<std::string> expected = IdsOf(c.tab);
            if (std::string(c.tab) == "weekly")
                expected = {"20", "21", "22", "23", "24", "25", "26", "27", "15", "16", "18"};
            EXPECT_EQ(Rows(), expected);
        }
        game.WaitFrames(1);  // a dropped countdown goes at the end of the frame
        EXPECT_EQ(Quest::tr()->GetComponent<timer_leftTime_daily>() != nullptr, c.dailyTimer);
        EXPECT_EQ(Quest::tr()->GetComponent<timer_leftTime_weekly>() != nullptr, c.weeklyTimer);
        // The tab shown before may have had a countdown, and its last text must not stay behind
        // once the timer is gone.
        if (!c.dailyTimer && !c.weeklyTimer) {
            EXPECT_EQ(TextAt(kPanel + "layout/top/t_leftTime"), "");
        }
    }
    // The countdown writes its text while it runs, so it gets a second to do so. Only the start of
    // the text is compared, because the remaining time changes.
    game.WaitReal(1);
    EXPECT_EQ(TextAt(kPanel + "layout/top/t_leftTime").rfind("Resets in : ", 0), 0u);
}

TEST_F(QuestWindowTest, ARowShowsItsNameProgressAndTheButtonOfItsState) {
    // Names are put together from the sheet's values, with the variable parts in yellow. Quest 4
    // shows its goal as a count, ×3, while quest 41 has a target and names the stage instead.
    EXPECT_EQ(Quest_item::Name(2), "Defeat " + Y("50") + " enemies");
    EXPECT_EQ(Quest_item::Name(4), "Clear " + Y("Normal") + " stages ×" + Y("3"));
    EXPECT_EQ(Quest_item::Name(3), "Open Magic stone boxes ×" + Y("1"));
    EXPECT_EQ(Quest_item::Name(15), "Open Units boxes ×" + Y("5"));
    EXPECT_EQ(Quest_item::Name(7), "Upgrade units (" + Y("Level") + ") ×" + Y("1"));
    EXPECT_EQ(Quest_item::Name(41), "Clear " + Y("Normal") + " stage " + Y("1"));
    EXPECT_EQ(Quest_item::Name(1), "Play on " + Y("1") + " days");

    // Drawing a row can change the state, hence stateAfter: a claimed repeat quest is set from -1
    // to 0 and shown as 0 of 500. Claimed quests of the other types stay at -1 with an empty bar.
    // For quest 8 the fill is 7 / 200 = 0.035.
    struct Case {
        int id;
        int state;
        const char* progress;
        float fill;
        bool reward, done;
        int stateAfter;
    } cases[] = {
        {2, 50, "50 / 50", 1.0f, true, false, 50},   {8, 7, "7 / 200", 0.035f, false, false, 7},
        {1, -1, "Completed", 0.0f, false, true, -1}, {36, -1, "Completed", 0.0f, false, true, -1},
        {30, -1, "0 / 500", 0.0f, false, false, 0},  // a claimed repeat quest counts again
    };
    userData::data_quest.clear();
    for (const Case& c : cases) userData::data_quest[c.id] = c.state;
    for (const char* tab : {"daily", "special", "repeat"}) {
        Quest_tap::focusedTap = tab;
        Open();
        for (const Case& c : cases) {
            // Only the focused tab has rows, so a case of another type would look for an object
            // that isn't there.
            if (json_quest::type(c.id) != tab) continue;
            SCOPED_TRACE(c.id);
            EXPECT_EQ(TextAt(kPanel + Row(c.id, "layout/t_progress")), c.progress);
            EXPECT_FLOAT_EQ(
                At(Row(c.id, "layout/progress/bar"))->GetComponent<engine::ui::Image>()->fillAmount(),
                c.fill);
            EXPECT_EQ(Active(Row(c.id, "layout/icon/btn_reward")), c.reward);
            EXPECT_EQ(Active(Row(c.id, "layout/icon/btn_complete")), c.done);
            EXPECT_EQ(userData::GetQuest_state(c.id), c.stateAfter);
            EXPECT_EQ(TextAt(kPanel + Row(c.id, "layout/t_name")), Quest_item::Name(c.id));
            EXPECT_EQ(At(Row(c.id, "layout/icon/sprite"))->GetComponent<engine::ui::Image>()->sprite(),
                      engine::render::Sprites::Get("new/icon/quest/" + std::to_string(c.id)));
        }
    }
    // The loop ends on the repeat tab, and quest 2 has a row only on the daily one.
    Quest_tap::focusedTap = "daily";
    Open();
    // The reward appears twice in a row: with the resource's name under the quest, and as a bare
    // amount with an icon on the button.
    EXPECT_EQ(TextAt(kPanel + Row(2, "layout/t_reward")), json_resource::name(1) + " x80");
    EXPECT_EQ(TextAt(kPanel + Row(2, "layout/icon/btn_reward/t")), "80");
    EXPECT_EQ(At(Row(2, "layout/icon/btn_reward/icon"))->GetComponent<engine::ui::Image>()->sprite(),
              engine::render::Sprites::Get("new/icon/resource/gem_small"));
}

TEST_F(QuestWindowTest, TheRewardButtonClaimsAndTheRowsFollowHooksAndClaims) {
    Balances({{"GE", 1000}});
    userData::data_quest = {{2, 49}, {8, 7}};
    Open();
    // Nothing is finished yet, so the list begins with the first quest of the sheet.
    EXPECT_EQ(Rows().front(), "1");
    // The hook works on the open window without a new opening: quest 2 goes from 49 to 50 and
    // moves to the top, and quest 8 goes from 7 to 8 in place.
    Quest::Check_kill();  // quest 2 reaches its goal while the window shows it
    EXPECT_EQ(Rows().front(), "2");
    EXPECT_EQ(TextAt(kPanel + Row(8, "layout/t_progress")), "8 / 200");
    EXPECT_TRUE(Active(Row(2, "layout/icon/btn_reward")));

    ASSERT_TRUE(game.Press(kScene + Row(2, "layout/icon/btn_reward")));
    // A press starts the claim but hands back nothing to wait on, so the test runs the game until
    // the claimed state appears. The frames after it give the row time to be redrawn.
    ASSERT_TRUE(game.Runtime().RunUntil([] { return userData::GetQuest_state(2) == -1; }, 5));
    game.WaitFrames(2);
    EXPECT_EQ(BackendBalance("GE"), 1080);
    EXPECT_TRUE(Active(Row(2, "layout/icon/btn_complete")));
    EXPECT_FALSE(Active(Row(2, "layout/icon/btn_reward")));
    EXPECT_EQ(TextAt(kPanel + Row(2, "layout/t_progress")), "Completed");
    Rewards::Press_close();

    userData::data_quest[4] = 3;
    userData::data_quest[20] = 5;  // weekly: another tab
    // The states were written past the hooks, which would have refreshed the row, so the row of
    // quest 4 has to be refreshed by hand.
    Quest::RefreshUI_item(4);
    ASSERT_TRUE(game.Press(kScene + "layout/btns/btn_receiveAll"));
    ASSERT_TRUE(game.Runtime().RunUntil([] { return userData::GetQuest_state(4) == -1; }, 5));
    // The weekly quest 20 is finished too, but it isn't on the focused tab, so the button leaves
    // it alone.
    EXPECT_EQ(userData::GetQuest_state(20), 5);
    EXPECT_TRUE(Active(Row(4, "layout/icon/btn_complete")));
}

TEST_F(QuestWindowTest, TheWindowKeepsItsTabAndRowsUntilALanguageChangeRebuildsThem) {
    Open();
    ASSERT_TRUE(game.Press(kScene + "layout/tap/btn_weekly"));
    // The reference turns false once its object is destroyed, so it tells the same row from a new
    // row with the same name.
    engine::Ref<engine::GameObject> first(At("layout/scrollview/viewport/content/20"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(game.Press(kScene + "layout/tap/btn_weekly"));
    // Destroyed objects go at the end of a frame. Without this wait the reference would still hold
    // even if the press had rebuilt the list.
    game.WaitFrames(1);
    EXPECT_TRUE(first) << "pressing the current tab redraws nothing";

    ASSERT_TRUE(game.Press(kScene + "btn_close"));
    EXPECT_FALSE(Quest::isShow());
    Open();
    EXPECT_EQ(Quest_tap::focusedTap, "weekly") << "the window reopens on its last tab";
    EXPECT_EQ(Rows().front(), "20");

    // Ties the text lookup to the player's language setting, so that the change on the next line
    // reaches the texts of the rebuilt window.
    keys::SetLanguageSource([] { return userData::language(); });
    userData::language("jp");
    Quest::Reset();
    // The pool is emptied at once, while the row objects themselves last until the end of the
    // frame. Rows kept in the pool would come back with texts of the old language.
    EXPECT_TRUE(Quest_items::pool_questItems.empty());
    game.WaitFrames(1);
    EXPECT_FALSE(first);
    // The reset only clears. Rows are made again by the next opening.
    EXPECT_TRUE(Rows().empty());
    Open();
    EXPECT_EQ(TextAt(kPanel + "layout/top/t_title"), qm::json::strUI(18));
    // Guards the line above: if the language had not changed, both sides there would be "Quests"
    // and the check would prove nothing.
    EXPECT_NE(qm::json::strUI(18), "Quests");
    EXPECT_EQ(Rows().size(), IdsOf("weekly").size());
    EXPECT_EQ(TextAt(kPanel + Row(21, "layout/t_name")), Quest_item::Name(21));
    // One pooled row for each weekly quest, so none made before the reset has survived in the
    // pool.
    EXPECT_EQ(Quest_items::pool_questItems.size(), IdsOf("weekly").size());
}

TEST_F(QuestWindowTest, TheMissionBarFillsWithTheCounterAndShowsEachChestsState) {
    // Chests need 3, 5 and 9 finished quests in the daily period, and 3, 5 and 8 in the weekly
    // one. A daily counter of 4 makes chest 0 ready and fills 4 / 9 of the bar. A counter of 12 is
    // past the end, and the bar stops at 1.
    struct Case {
        const char* period;
        int counter;
        std::vector<int> paid;
        const char* states;  // chest 0, 1, 2: d(is), a(d ready) or c(heck)
        float fill;
    } cases[] = {
        {"daily", 0, {}, "ddd", 0.0f},       {"daily", 4, {}, "add", 4.0f / 9},
        {"daily", 9, {0}, "caa", 1.0f},      {"daily", 12, {0, 1, 2}, "ccc", 1.0f},
        {"weekly", 5, {1}, "acd", 5.0f / 8}, {"weekly", 8, {}, "aaa", 1.0f},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.period) + " " + std::to_string(c.counter));
        const bool daily = std::string(c.period) == "daily";
        // Clears the counters and the taken chests of both periods, so that a chest paid in one
        // case isn't still checked in the next.
        userData::ResetQuest_dailyMission();
        userData::ResetQuest_weeklyMission();
        userData::data_player_stats[daily ? "STATE_QUEST_DAILY_MISSION" : "STATE_QUEST_WEEKLY_MISSION"] =
            c.counter;
        for (int chest : c.paid)
            daily ? userData::Set_isRewarded_dailyMission(chest)
                  : userData::Set_isRewarded_weeklyMission(chest);
        // The bar is drawn for the focused tab, so the tab has to be set before the redraw.
        Quest_tap::focusedTap = c.period;
        Quest_mission::SetUI();
        const std::string bar = "layout/scrollview/mission/progress/";
        auto* image = At(bar + "bar")->GetComponent<engine::ui::Image>();
        EXPECT_FLOAT_EQ(image->fillAmount(), c.fill);
        const float w = At(bar + "bar")->GetComponent<engine::ui::RectTransform>()->rect().width;
        const float length = daily ? 9.0f : 8.0f;
        // Chests stand along the bar at their goal's share of its length. Chest 0 is a third of
        // the way along the daily bar (3 / 9) and three eighths along the weekly one (3 / 8).
        EXPECT_FLOAT_EQ(At(bar + "btn_ad_0")->localPosition().x, w * 3 / length);
        EXPECT_FLOAT_EQ(At(bar + "btn_ad_1")->localPosition().x, w * 5 / length);
        const std::vector<std::string> labels = daily ? std::vector<std::string>{"200", "1", "500"}
                                                      : std::vector<std::string>{"600", "3", "3000"};
        for (int n = 0; n < 3; ++n) {
            const std::string chest = bar + "btn_ad_" + std::to_string(n) + "/";
            const char state = c.states[n];
            EXPECT_EQ(TextAt(kPanel + chest + "reward/t"), labels[static_cast<size_t>(n)]);
            // Exactly one of the three marks may show. Taken comes before ready: the daily counter
            // of 9 reaches chest 0 as well, but the chest was paid and shows its check.
            EXPECT_EQ(Active(chest + "check"), state == 'c') << n;
            EXPECT_EQ(Active(chest + "ad"), state == 'a') << n;
            EXPECT_EQ(Active(chest + "dis"), state == 'd') << n;
            if (state == 'd') {
                // The counter is in red before the chest's goal, so daily chest 1 at a counter of
                // 4 reads "4 / 5".
                EXPECT_EQ(TextAt(kPanel + chest + "dis/t"),
                          tool::Set_red(std::to_string(c.counter)) + " / " +
                              std::to_string(Quest_mission::Goal(c.period, n)));
            }
            if (state == 'a') {
                // A ready chest shows only the label for taking it, and neither the text nor the
                // icon of an ad.
                EXPECT_TRUE(Active(chest + "ad/t_get") && !Active(chest + "ad/t") &&
                            !Active(chest + "ad/icon"));
            }
        }
    }

    // A chest below its goal refuses; a chest at its goal goes to the reward router.
    userData::data_player_stats["STATE_QUEST_WEEKLY_MISSION"] = 4;
    Quest_tap::focusedTap = "weekly";
    // With a counter of 4, chest 1 is one short of its goal of 5 and only brings up the toast.
    // Chest 0 needs 3 and was not taken in the last case of the loop, so its press goes through.
    Quest_mission::Press_missionAd(1);
    EXPECT_EQ(TextAt("toast/layout/btn/t"), "Not completed yet");
    Quest_mission::Press_missionAd(0);
    EXPECT_TRUE(game.ExpectLog("missionAd_weekly_0"));
    // Repeat quests have no mission counter, so the bar is hidden as a whole.
    Quest_tap::focusedTap = "repeat";
    Quest_mission::SetUI();
    EXPECT_FALSE(Active("layout/scrollview/mission"));
}

TEST_F(QuestWindowTest, AChestPaysItsPeriodsRewardsInOneGrant) {
    struct Case {
        const char* type;
        int chest;
        const char* code;
        int paid;
    } cases[] = {
        {"weekly", 1, "BP", 3}, {"daily", 1, "BP", 1}, {"daily", 2, "GE", 500}, {"weekly", 2, "GE", 3000}};
    // The payout is called directly, past the check of the counter and of taken chests, so no
    // mission progress is set up here.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.chest));
        Balances({{"GE", 0}, {"BP", 0}});
        Quest_mission::Get_reward(c.type, c.chest);
        game.WaitReal(1);
        EXPECT_EQ(BackendBalance(c.code), c.paid);
        // Besides the balance, the number of calls matters: a payout split into several charges
        // could be refused halfway.
        EXPECT_EQ(Changes(), std::vector<std::string>{"Charge"});
        EXPECT_TRUE(Rewards::tr()->activeSelf());
        Rewards::Press_close();
    }
}

// The chest's grant is awaited: a refused grant leaves the chest ready, and the chest is taken
// only with its gems; a second press while it pays is ignored.
TEST_F(QuestWindowTest, AChestIsTakenOnlyWithItsGrantAndTwoPressesPayOnce) {
    Balances({{"GE", 0}});
    // Nine is the goal of the last daily chest, so chest 2 is just ready when the window opens.
    userData::data_player_stats["STATE_QUEST_DAILY_MISSION"] = 9;
    Open();
    const std::string chest = kScene + "layout/scrollview/mission/progress/btn_ad_2/ad";
    ASSERT_TRUE(game.ExpectActive(chest));

    backend().RefuseNext("Currency.Charge", "50001");
    game.ExpectError("RESOURCE INCREASE ALL FAIL : 50001");
    ASSERT_TRUE(game.Press(chest));
    game.WaitReal(1);
    // The chest must not be marked before the backend has agreed. Otherwise a refusal would cost
    // the player the gems with no way to try again.
    EXPECT_FALSE(userData::Is_rewarded_dailyMission(2)) << "not taken: the grant was refused";
    EXPECT_TRUE(game.ExpectActive(chest)) << "the chest stays ready";
    EXPECT_EQ(BackendBalance("GE"), 0);

    // Two presses, the second while the first still waits for the backend.
    svc().plugin().delivery().Hold();
    // Answers are held back, so this press starts a grant that stays open until the release below,
    // and the next press is sure to fall within it.
    ASSERT_TRUE(game.Press(chest));
    Waiting::Hide();  // as each resource change does when it ends, before the payout does
    ASSERT_TRUE(game.Press(chest)) << "the second press reaches the chest";
    svc().plugin().delivery().Release();
    game.WaitReal(1);
    // The first attempt was refused and paid nothing, so 500 is the reward of the held press
    // alone. A second grant would have made it 1000.
    EXPECT_EQ(BackendBalance("GE"), 500) << "paid once";
    EXPECT_TRUE(userData::Is_rewarded_dailyMission(2));
    EXPECT_TRUE(Active("layout/scrollview/mission/progress/btn_ad_2/check"));
}

}  // namespace

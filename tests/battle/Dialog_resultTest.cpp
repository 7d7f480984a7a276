// The result window: its rewards by map type and outcome, the powder rule, the infinite
// map's record block and daily consolation, the grants on close in list order, and the owed
// record that keeps listed rewards across an application end or a refused grant.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DialogsGame.h"
#include "backend/zavod.h"
#include "battle/Dialog_result.h"
#include "core/Waiting.h"
#include "core/keys.h"
#include "core/prefs.h"
#include "core/v.h"
#include "engine/Log.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"
#include "sheets/json_resource.h"

using namespace qm;

namespace {

// Relative to the UI root, as TextAt and ActiveUnderUi take it; a button press needs
// "canvas/ui_new/" in front.
const std::string kPanel = "window/dialog_result/";

// Describes the listed rewards as a short string of kinds, so the order and the choice can be
// compared exactly while the varying amounts are checked as ranges.
class DialogResult : public qmtest::DialogsGame {
  protected:
    // "P" powder, "G" gems, "B" a box, in list order.
    std::string Kinds() {
        std::string out;
        for (const Dict& r : Dialog_result::rewards) {
            const int id = r.at("item_id").AsInt();
            // Three resource ids count as powder and id 1 as gems; whatever else is listed reads
            // as a box, so a test that cares which box it is checks the id separately.
            out += powders.count(id) ? "P" : id == 1 ? "G" : "B";
        }
        return out;
    }
    // Kinds writes one letter per record, so a letter's position is also its index in the rewards:
    // 'G' in "PBG" is record 2. It returns the first match, or -1 when that kind is not listed,
    // which callers use to skip the range check.
    int AmountOf(char kind) {
        const std::string k = Kinds();
        const size_t at = k.find(kind);
        return at == std::string::npos ? -1 : Dialog_result::rewards[at].at("amount").AsInt();
    }
    std::vector<std::string> LogsWith(const std::string& key) {
        std::vector<std::string> out;
        // The key is searched together with its quotes, so a longer key that merely contains it
        // does not match.
        for (const std::string& entry : backend().GameLogs(openId))
            if (entry.find("\"" + key + "\"") != std::string::npos) out.push_back(entry);
        return out;
    }
    void Open(const std::string& type, int sec) {
        Run(Dialog_result::Show(type, sec));
        Settle();
    }
    // A first clear of general stage 0: a box and gems listed.
    struct FirstClear {
        int boxId, box, gems;
    };
    FirstClear OpenFirstClear() {
        // A record of -1 means no stage has been cleared, which makes stage 0 a first clear. The
        // 30 seconds stay below a full minute, so no powder joins the box and the gems.
        userData::Set_record("map_general", -1);
        Stage("general", 0);
        Open("clear", 30);
        EXPECT_EQ(Kinds(), "BG");
        // A failed EXPECT does not stop the test, so this guards the indexing below. The zeros
        // then make the callers' check on the box amount stop them.
        if (Dialog_result::rewards.size() < 2) return {0, 0, 0};
        return {Dialog_result::rewards[0].at("item_id").AsInt(),
                Dialog_result::rewards[0].at("amount").AsInt(),
                Dialog_result::rewards[1].at("amount").AsInt()};
    }

    const std::set<int> powders = {json_resource::id("powder_bone"), json_resource::id("powder_wood"),
                                   json_resource::id("powder_metal")};
};

// The record before the clear decides between a first clear and a repeat. Powder needs a full
// minute: 59 seconds list none, 60 do. Among the repeats, stage 8 pays no box or gems while stage
// 9 does, and likewise 18 and 19 on the tiny map. A repeat must not lower the record: clearing
// stage 8 with a record of 10 leaves 10. The "clear_" log entry is written for the repeats here
// and not for first clears.
TEST_F(DialogResult, ClearRewardsFollowTheMapTypeAndWhetherTheStageWasClearedBefore) {
    struct Case {
        const char* map;
        int stage, clearedBefore, sec;
        std::string kinds;
        int clearedAfter;
        bool logged;  // a "clear_" game-log entry
    } cases[] = {
        {"general", 0, -1, 59, "BG", 0, false}, {"general", 0, -1, 60, "PBG", 0, false},
        {"general", 8, 10, 600, "P", 10, true}, {"general", 9, 10, 600, "PBG", 10, true},
        {"tiny", 18, 20, 30, "", 20, true},     {"tiny", 19, 20, 120, "PBG", 20, true},
        {"boss", 0, -1, 30, "BGB", 0, false},   {"boss", 2, 5, 30, "BG", 5, true},
        {"infinite", 0, 0, 600, "P", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.stage) + " " + std::to_string(c.sec));
        const std::string entry = std::string("map_") + c.map;
        userData::Set_record(entry, c.clearedBefore);
        Stage(c.map, c.stage);
        // Log entries pile up across the cases, so the check is for growth by one or by none, not
        // for a total.
        const size_t logsBefore = LogsWith(std::string("clear_") + c.map).size();
        Open("clear", c.sec);
        EXPECT_EQ(Kinds(), c.kinds);
        EXPECT_EQ(userData::getRecord(entry), c.clearedAfter);
        EXPECT_EQ(LogsWith(std::string("clear_") + c.map).size(), logsBefore + (c.logged ? 1 : 0));
        EXPECT_EQ(TextAt(kPanel + "layout/t_title"), json::strUI(100));
        // The same comparison separates the gem ranges: 50 to 199 on a first clear, 50 to 99 on a
        // repeat.
        const bool first = c.clearedBefore < c.stage;
        const int gems = AmountOf('G');
        if (gems >= 0) {
            EXPECT_GE(gems, 50);
            EXPECT_LE(gems, first ? 199 : 99) << "repeat clears pay the sweep gems";
        }
        const int powder = AmountOf('P');
        if (powder >= 0) {
            // Powder is counted per full minute, 3 to 9 each: 120 seconds give 6 to 18, and 600
            // seconds give 30 to 90.
            EXPECT_GE(powder, 3 * (c.sec / 60));
            EXPECT_LE(powder, 9 * (c.sec / 60));
        }
        if (std::string(c.map) == "boss") {
            for (const Dict& r : Dialog_result::rewards) {
                const int id = r.at("item_id").AsInt();
                if (id != 1 && !powders.count(id)) {
                    EXPECT_TRUE(id == 35 || id == 36) << id;
                }
            }
        }
        // Closes the window without granting, so the next case opens it afresh.
        Dialog_result::Hide();
    }
    // Every clear of these maps posts the stage number to its board.
    std::vector<std::string> posts;
    for (const auto& line : engine::LogLines())
        if (line.text.find("1 RANK POST : map_") != std::string::npos)
            posts.push_back(line.text.substr(line.text.find("map_")));
    // Scores count from one, so stage index 8 is posted as 9. Nine cases ran but eight posts are
    // expected, because the infinite map's clear posts nothing here.
    const std::vector<std::string> expected = {
        "map_general | SCORE : 1 | EXTRA : ", "map_general | SCORE : 1 | EXTRA : ",
        "map_general | SCORE : 9 | EXTRA : ", "map_general | SCORE : 10 | EXTRA : ",
        "map_tiny | SCORE : 19 | EXTRA : ",   "map_tiny | SCORE : 20 | EXTRA : ",
        "map_boss | SCORE : 1 | EXTRA : ",    "map_boss | SCORE : 3 | EXTRA : "};
    EXPECT_EQ(posts, expected);
}

TEST_F(DialogResult, AChallengeClearStartsItsCoolDownAndForgetsItsDrawnStage) {
    Stage("challenge_chip", 0);
    const std::string key = "challenge_chip_selected_stage_id";
    Lobby_map::selected_stageId();  // draws and stores the challenge's stage
    ASSERT_TRUE(prefs::Is(key));
    Open("clear", 130);
    EXPECT_EQ(Kinds(), "PB");
    // After 130 seconds the list is powder and then the box, so the box is record 1.
    EXPECT_EQ(Dialog_result::rewards[1].at("item_id").AsInt(), 30) << "the chip challenge's box";
    // With the stored choice removed, the next visit has to draw a new stage. The unfinished stamp
    // below shows that the wait began with this clear.
    EXPECT_FALSE(prefs::Is(key));
    EXPECT_FALSE(Run(TimeManager_stamp::isFinish("challenge_chip", 60))) << "cool-down started now";
}

// The best time sets the mark to beat, the end of its 300-second block: 420 lies in the block
// ending at 600, and 0 in the one ending at 300. The mark must be passed, not just reached, so 600
// fails and 601 succeeds. Passing it lists powder and a box and leaves the daily count alone;
// failing uses up one consolation if any is left, otherwise the list stays empty.
TEST_F(DialogResult, InfiniteDefeatPaysTheRecordBlockOrTheDailyConsolation) {
    struct Case {
        int best, sec, consolationLeft;
        std::string kinds;
        int titleId, leftAfter;
    } cases[] = {
        {420, 600, 2, "P", 126, 1},    // 600 is the end of the block that holds 420
        {420, 601, 2, "PB", 7085, 2},  // passes it
        {420, 600, 0, "", 126, 0},    {0, 300, 1, "P", 126, 0}, {0, 301, 0, "PB", 7085, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.best) + " " + std::to_string(c.sec) + " " +
                     std::to_string(c.consolationLeft));
        Stage("infinite", 0);
        userData::Set_record("map_infinite", c.best);
        // With an argument this sets the consolations left today; without one, as below, it reads
        // them.
        userData::countInfiniteFailRewardDaily(c.consolationLeft);
        Open("defeat", c.sec);
        EXPECT_EQ(Kinds(), c.kinds);
        EXPECT_EQ(TextAt(kPanel + "layout/t_title"), json::strUI(c.titleId));
        EXPECT_EQ(userData::countInfiniteFailRewardDaily(), c.leftAfter);
        // An empty list hides the whole reward row and changes the description text.
        EXPECT_EQ(ActiveUnderUi(kPanel + "layout/reward"), !c.kinds.empty());
        EXPECT_EQ(TextAt(kPanel + "layout/desc/t"), json::strUI(c.kinds.empty() ? 460 : 6032));
        if (c.kinds == "P") {
            EXPECT_GE(AmountOf('P'), 1) << "at least one powder";
        }
    }
}

TEST_F(DialogResult, ADefeatElsewhereListsNothingAndLogsTheFailedStage) {
    Stage("general", 4);
    // 900 seconds would be worth 15 minutes of powder on a clear, so the empty list shows that
    // time alone earns nothing on a defeat here.
    Open("defeat", 900);
    EXPECT_EQ(Kinds(), "");
    EXPECT_EQ(TextAt(kPanel + "layout/t_title"), json::strUI(126));
    const auto logs = LogsWith("fail_general");
    ASSERT_EQ(logs.size(), 1u);
    // The log carries the stage index as it is, unlike the board scores, which are one higher.
    EXPECT_NE(logs[0].find("\"4\""), std::string::npos) << logs[0];
}

TEST_F(DialogResult, ClosingGrantsEachRecordOnceInListOrderAndReturnsToTheStageMap) {
    userData::Set_record("map_boss", -1);
    Stage("boss", 0);
    // Run directly instead of through Open, so the overlay is checked the moment Show finishes and
    // before anything settles.
    Run(Dialog_result::Show("clear", 600));
    EXPECT_FALSE(Waiting::isWaiting) << "the overlay is down once the list is drawn";
    ASSERT_EQ(Kinds(), "PBGB");
    EXPECT_EQ(engine::Find(*Dialog_result::tr(), "layout/reward")->childCount(), 4u);
    std::vector<std::string> expected;
    std::map<int, int64_t> before;
    for (const Dict& r : Dialog_result::rewards) {
        const int id = r.at("item_id").AsInt();
        expected.push_back(zavod_resource::code(json_resource::key(id)) + "=" +
                           std::to_string(r.at("amount").AsInt()) + ";");
        // Two boxes are listed and may share an id. emplace keeps the first balance read for an
        // id, and the gains are summed per id below, so repeated ids still compare correctly.
        before.emplace(id, BalanceOf(id));
    }
    // Drops the requests sent while opening, so the charges found later come from closing.
    recorder->sent.clear();
    ASSERT_TRUE(game.Press("canvas/ui_new/" + kPanel + "layout/btns/btn_close"));
    // Started without waiting, so both presses overlap; the second must not send the list again.
    Dialog_result::Press_close().Detach();  // a second press while the first grants
    Settle(2);
    std::vector<std::string> charged;
    for (const auto& s : recorder->sent)
        if (s.call == "Charge") charged.push_back(s.args.at(0));
    // The stage map that returns may run its daily refill afterwards.
    ASSERT_GE(charged.size(), expected.size());
    charged.resize(expected.size());
    EXPECT_EQ(charged, expected) << "one request per record, in list order";
    std::map<int, int64_t> gained;
    for (const Dict& r : Dialog_result::rewards) gained[r.at("item_id").AsInt()] += r.at("amount").AsInt();
    for (const auto& [id, amount] : gained) EXPECT_EQ(BalanceOf(id), before[id] + amount) << id;
    EXPECT_FALSE(Dialog_result::tr()->activeSelf());
    EXPECT_TRUE(Lobby_map::isShow());
    EXPECT_TRUE(ActiveUnderUi("window/hud"));
    EXPECT_TRUE(Dialog_result::Owed().empty()) << "nothing is owed once every grant was taken";
}

// An application that ends with the window open after a first clear has saved the stage as
// cleared; the listed rewards must not be lost with it.
TEST_F(DialogResult, ListedRewardsAreOwedUntilGrantedAndARefusedGrantIsPaidOnceAtTheNextOpening) {
    const auto [boxId, box, gems] = OpenFirstClear();
    ASSERT_GT(box, 0);
    // The debt is recorded at opening, at the same time as the cleared stage, so ending the
    // application at this point loses neither.
    IntDict owed = Dialog_result::Owed();
    ASSERT_EQ(owed.size(), 2u) << "owed before the player closes the window";
    EXPECT_EQ(owed.at(boxId).AsInt(), box);
    EXPECT_EQ(owed.at(1).AsInt(), gems);
    EXPECT_EQ(userData::getRecord("map_general"), 0) << "the progress is kept too";

    // The first grant is refused: it stays owed; the second is granted.
    const int64_t gemsBefore = BalanceOf(1);
    const int64_t boxesBefore = BalanceOf(boxId);
    // The refusal applies to the next charge, which is the box because it is listed first. The
    // gems after it must still go through, so one refusal does not end the run of grants.
    backend().RefuseNext("Currency.Charge", "50001");
    game.ExpectError("ZAVOD : RESOURCE INCREASE FAIL : 50001");
    game.ExpectError("NOT GRANTED; IT IS PAID LATER");
    Run(Dialog_result::Press_close());
    Settle();
    EXPECT_EQ(BalanceOf(boxId), boxesBefore);
    EXPECT_EQ(BalanceOf(1), gemsBefore + gems);
    owed = Dialog_result::Owed();
    ASSERT_EQ(owed.size(), 1u);
    EXPECT_EQ(owed.at(boxId).AsInt(), box);

    // The next opening pays it once; a later one pays nothing more.
    Stage("general", 3);
    // A defeat on the general map lists nothing of its own, so a change in the box balance can
    // come only from the debt.
    Open("defeat", 100);
    Stage("general", 3);
    Settle(2);
    EXPECT_EQ(BalanceOf(boxId), boxesBefore + box);
    EXPECT_TRUE(Dialog_result::Owed().empty());
    Dialog_result::Hide();
    Stage("general", 3);
    // A second opening with nothing owed leaves both balances as they were, which shows that the
    // debt was cleared when it was paid.
    Open("defeat", 100);
    Settle(2);
    EXPECT_EQ(BalanceOf(boxId), boxesBefore + box);
    EXPECT_EQ(BalanceOf(1), gemsBefore + gems);
}

// A grant whose answer is lost after the backend applied it stays owed to the game; the next
// opening sends it again under the same request id, and the backend pays it once.
TEST_F(DialogResult, AGrantWhoseAnswerWasLostIsRetriedUnderItsRequestIdAndPaysOnce) {
    const auto [boxId, box, gems] = OpenFirstClear();
    ASSERT_GT(box, 0);
    const int64_t boxesBefore = BalanceOf(boxId);
    const int64_t gemsBefore = BalanceOf(1);
    recorder->sent.clear();
    // Unlike a refusal, the backend books this charge and just the reply is lost. The box balance
    // rises while the game still has to treat it as owed.
    backend().LoseAnswerNext("Currency.Charge", "connection reset");
    game.ExpectError("ZAVOD : RESOURCE INCREASE FAIL : connection reset");
    game.ExpectError("NOT GRANTED; IT IS PAID LATER");
    ASSERT_TRUE(game.Press("canvas/ui_new/" + kPanel + "layout/btns/btn_close"));
    Settle(2);
    EXPECT_EQ(BalanceOf(boxId), boxesBefore + box) << "the backend took the box";
    ASSERT_EQ(Dialog_result::Owed().size(), 1u) << "its answer was lost: still owed";

    Stage("general", 3);
    Open("defeat", 100);
    Settle(2);
    EXPECT_EQ(BalanceOf(boxId), boxesBefore + box) << "paid once";
    EXPECT_EQ(BalanceOf(1), gemsBefore + gems);
    EXPECT_TRUE(Dialog_result::Owed().empty());
    const std::vector<std::string> ids = ChargeIds();
    // At least three requests are expected: the box, the gems and the box again. The first id
    // therefore appears twice, and the shared id lets the backend tell the retry from a new grant.
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ids[0]), 2)
        << "the retry carries the lost grant's request id";
    EXPECT_NE(ids[1], ids[0]) << "each record has its own";
}

// An owed record kept by an earlier version (resource id -> amount) is still paid, once.
TEST_F(DialogResult, AnOwedRecordOfTheEarlierFormIsPaidOnce) {
    const int boxId = json_resource::id("box_part");
    IntDict earlier;
    earlier[boxId] = 2;
    // The record is stored per account, under a key that ends in the open id. Written by hand
    // here, it holds ids and amounts but no request ids, and Owed must still read it.
    prefs::Set_data("result_unpaid_" + zavod::openId(), keys::DIC_INT_INT, Value(earlier));
    ASSERT_EQ(Dialog_result::Owed().at(boxId).AsInt(), 2);
    const int64_t before = BalanceOf(boxId);
    Run(Dialog_result::Pay_owed());
    EXPECT_EQ(BalanceOf(boxId), before + 2);
    EXPECT_TRUE(Dialog_result::Owed().empty());
    // The second call finds the record empty and adds nothing, so the balance stays at two above
    // the start.
    Run(Dialog_result::Pay_owed());
    EXPECT_EQ(BalanceOf(boxId), before + 2);
}

}  // namespace

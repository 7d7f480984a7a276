/*
 * Drives the inventory window through its tabs, counters, information dialogs, box opening, bulk
 * dismantling and fusion. A test sets balances with Have or stores pending items, opens the window
 * or calls a dialog or process directly, and then compares backend balances, stored items, the
 * recorded requests and the texts on screen. The selected tab, the stored items, the ticked grades
 * and the reward queue are global, so tests that run several cases in a loop reset what they
 * depend on. Where a request fails, the checks expect balances and pending items to end as they
 * began.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "basecamp/Dialog_dismantleAll.h"
#include "core/Toast.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "lobby/Dialog_infoBox.h"
#include "lobby/Dialog_infoMaterial.h"
#include "lobby/Lobby_inventory.h"
#include "lobby/Lobby_inventory_boxes.h"
#include "lobby/Lobby_inventory_items.h"
#include "lobby/Lobby_inventory_materials.h"
#include "lobby/ShopGame.h"
#include "playerdata/userData_items.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"
#include "sheets/json_resource.h"
#include "sheets/json_unit.h"

using namespace qm;

namespace {

// Paths as Click, Shown and TextAt take them. game.Press wants the full path, so the tests that
// call it put "canvas/ui_new/" in front.
const std::string kInv = "window/inventory/";
const std::string kBoxes = kInv + "layout/layout_box/content/";
const std::string kInfo = "window/dialog_boxInfo/";

class InventoryTest : public qmtest::ShopGame {
  protected:
    // An empty tab leaves the remembered selection alone, which is how the test of the returning
    // tab reopens the window. The name is set before Show so that the window opens on it. The
    // assertion inside ends this helper and not the calling test.
    void Open(const std::string& tab = "") {
        if (!tab.empty()) Lobby_inventory::selected_tap_name = tab;
        Lobby_inventory::Show();
        Settle(60);
        ASSERT_TRUE(Lobby_inventory::isShow());
    }
    // A pending item of a category, table id and grade, as a reward would store it.
    void PendingItem(const std::string& category, int uid, int id, int grade) {
        Dict stats;
        stats["id"] = id;
        stats["grade_id"] = grade;
        userData::Add_myTempItem(category, uid, stats);
    }
    void OwnUnits(int count) {
        // Indexing creates the category, so it is there again after a test has cleared the owned
        // items.
        userData::data_myItems["unit"];
        for (int i = 0; i < count; ++i) {
            Dict stats;
            // The table id also serves as the unique id, so each owned unit is a different kind.
            // The count must not exceed the number of ids in the table.
            stats["id"] = json_unit::ids_unit.at(i);
            stats["grade_id"] = 0;
            userData::Add_myItem("unit", json_unit::ids_unit.at(i), stats);
        }
    }
    std::string InfoText(const std::string& path) { return TextAt(kInfo + path); }
    // The children of a group of the pending list that are cards.
    size_t CardsIn(const std::string& group) {
        engine::GameObject* g = At(kInv + "layout/layout_item/scrollview/viewport/content/" + group);
        // A missing group and a hidden one both count as no cards, so callers need not tell
        // whether the list drops an unused group or just hides it.
        if (!g || !g->activeSelf()) return 0;
        size_t n = 0;
        // The group's own "tap" child is no card. A child already marked for destruction can still
        // be in the list after a redraw, and counting it would mix old cards with new ones.
        for (engine::GameObject* c : g->Children())
            if (c->name() != "tap" && !c->IsBeingDestroyed()) ++n;
        return n;
    }
};

TEST_F(InventoryTest, EachTabShowsItsActionButtonsAndTheLastTabComesBack) {
    struct Row {
        const char* tab;
        bool openAll, fusionAll, dismantleAll, sorting;
    };
    // No tab is named here, so the check that follows sees the selection the window starts with.
    Open();
    EXPECT_EQ(Lobby_inventory::selected_tap_name, "box");
    // The box row comes last although the window starts on that tab, so each tab is reached by a
    // press that really changes it.
    for (const Row& r : {Row{"item", false, false, true, true}, Row{"material", false, true, false, false},
                         Row{"box", true, false, false, false}}) {
        SCOPED_TRACE(r.tab);
        Click(kInv + "layout/tap/btn_" + std::string(r.tab), 30);
        EXPECT_EQ(Shown(kInv + "layout/btns/btn_openAll"), r.openAll);
        EXPECT_EQ(Shown(kInv + "layout/btns/btn_fusionAll"), r.fusionAll);
        EXPECT_EQ(Shown(kInv + "layout/btns/btn_dismantleAll"), r.dismantleAll);
        EXPECT_EQ(Shown(kInv + "layout/btns/btn_sorting"), r.sorting);
        // Checks the other tabs as well as the chosen one, so a layout or highlight left on from
        // the previous tab fails the test.
        for (const char* tab : {"box", "item", "material"}) {
            EXPECT_EQ(Shown(kInv + "layout/layout_" + tab), std::string(tab) == r.tab) << tab;
            EXPECT_EQ(Shown(kInv + "layout/tap/btn_" + tab + "/color"), std::string(tab) == r.tab) << tab;
        }
    }
    EXPECT_EQ(TextAt(kInv + "layout/btns/btn_openAll/t"), json::strUI(7038));
    // The material tab is chosen, the window is hidden and opened again without a tab name; the
    // remembered one must come back, together with its own button text.
    Click(kInv + "layout/tap/btn_material", 30);
    Lobby_inventory::Hide();
    Open();
    EXPECT_TRUE(Shown(kInv + "layout/layout_material"));
    EXPECT_EQ(TextAt(kInv + "layout/btns/btn_fusionAll/t"), json::strUI(7039));
}

TEST_F(InventoryTest, StoneCountersShowThousandsAbove999) {
    // 999 is the last value written in full. Above it the number is rounded to the nearest
    // thousand and not cut off: 12600 gives 13k.
    for (auto [balance, text] : {std::pair{0, "0"}, std::pair{999, "999"}, std::pair{1000, "1k"},
                                 std::pair{12000, "12k"}, std::pair{12600, "13k"}})
        EXPECT_EQ(Lobby_inventory::CountText(balance), text) << balance;
    Have({{"stone_energy", 12000}, {"stone_unique", 999}, {"stone_spirit", 1000}});
    Open();
    EXPECT_EQ(TextAt(kInv + "layout/top/resource/stone_energy/t"), "12k");
    EXPECT_EQ(TextAt(kInv + "layout/top/resource/stone_unique/t"), "999");
    EXPECT_EQ(TextAt(kInv + "layout/top/resource/stone_spirit/t"), "1k");
}

TEST_F(InventoryTest, APressedKeyOpensTheDialogOfItsKind) {
    struct Case {
        const char* key;
        bool material, box;
    };
    Open();
    for (const Case& c :
         {Case{"diamond", true, false}, Case{"gem", true, false}, Case{"powder_bone", true, false},
          Case{"box_unit", false, true}, Case{"stone_death", false, false}, Case{"unit", false, false}}) {
        SCOPED_TRACE(c.key);
        // Both dialogs are hidden before each press, so one left open by the previous key cannot
        // pass for a result of this one. The last two keys are expected to open neither.
        Dialog_infoMaterial::Hide();
        Dialog_infoBox::Hide();
        Lobby_inventory::Press_item(c.key);
        Settle(30);
        EXPECT_EQ(Dialog_infoMaterial::isShow(), c.material);
        EXPECT_EQ(Dialog_infoBox::isShow(), c.box);
    }
    // The totem box card opens nothing.
    Dialog_infoBox::Hide();
    Click(kBoxes + "box_totem", 30);
    EXPECT_FALSE(Dialog_infoBox::isShow());
}

TEST_F(InventoryTest, TheUnitBoxDialogGivesTheChanceOfANewUnit) {
    const int total = static_cast<int>(json_unit::ids_unit.size());
    // The first case owns ten units fewer than the table holds, so a table of at least 12 keeps
    // that case at two owned units or more.
    ASSERT_GE(total, 12);
    struct Case {
        int owned;
        std::string chance, unknownTotal;
    };
    // At most two unknown units join the owned ones in the draw. With 12 in the table and 2 owned,
    // the draw is from 4 and 2 of them are new: 200 / (12 - 8) = 50. With 11 owned, one new unit
    // among 12 gives 100 / 12. With all owned the chance is zero.
    const Case cases[] = {
        {total - 10, tool::StrF4(200.0 / (total - 8)), tool::Set_yellow("2")},
        {total - 1, tool::StrF4(100.0 / total), tool::Set_yellow("1") + " / " + tool::Set_yellow("1")},
        {total, "0.0000", tool::Set_yellow("0") + " / " + tool::Set_yellow("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        // Units from the previous case would add to the owned count, so the store is emptied
        // first.
        userData::data_myItems.clear();
        OwnUnits(c.owned);
        Run(Dialog_infoBox::Show("box_unit", "shop"));
        // The expected text starts from the same localized template that the dialog is taken to
        // use, so the test follows the table and pins down just the numbers put into it.
        std::string expected = json::strUI(277);
        expected = ui_path::Replace(expected, "{chance}", tool::Set_yellow(c.chance));
        // The number of unknown units is capped at two: 10 missing gives 2, one missing gives 1,
        // none gives 0.
        expected =
            ui_path::Replace(expected, "{count_unknown}",
                             tool::Set_yellow(total - c.owned <= 1 ? tool::StrN(total - c.owned) : "2"));
        expected = ui_path::Replace(expected, "{count_own}", tool::Set_yellow(tool::StrN(c.owned)));
        expected = ui_path::Replace(expected, "{count_unknown_total}", c.unknownTotal);
        EXPECT_EQ(InfoText("layout/info/type/type/t"), expected);
    }
    // Grade chances: 0.05 shows 5%, 0.0215 shows 2.15%.
    EXPECT_EQ(InfoText("layout/info/grade/2/t_name"),
              tool::GetGradeName(2) + " : " + tool::Set_yellow("5") + "%");
    EXPECT_EQ(InfoText("layout/info/grade/3/t_name"),
              tool::GetGradeName(3) + " : " + tool::Set_yellow("2.15") + "%");
    EXPECT_FALSE(Shown(kInfo + "layout/info/gem"));
}

TEST_F(InventoryTest, TheGemBoxDialogShowsItsRangeAndNoGrades) {
    Run(Dialog_infoBox::Show("box_gem", "shop"));
    const int amount = json_resource::result_amount(json_resource::id("box_gem"));
    EXPECT_FALSE(Shown(kInfo + "layout/info/grade"));
    EXPECT_TRUE(Shown(kInfo + "layout/info/gem"));
    // Both ends use whole-number division, so an amount of 25 would read 12 ~ 37. The detail text
    // is checked against the unrounded half, 12.5 in that example.
    EXPECT_EQ(InfoText("layout/info/gem/range/t"), tool::Set_yellow(tool::StrN(amount / 2)) + " ~ " +
                                                       tool::Set_yellow(tool::StrN(amount * 3 / 2)));
    EXPECT_NE(InfoText("layout/detail/t").find(tool::Set_yellow(tool::StrF1(amount * 0.5))),
              std::string::npos);
}

// Two conditions must hold together: the dialog was opened from the inventory, and at least one
// box is held. The first two cases each break one of them.
TEST_F(InventoryTest, TheOpenButtonShowsOnlyFromTheInventoryWithBoxesHeld) {
    struct Case {
        const char* from;
        int held;
        bool shown;
    };
    for (const Case& c : {Case{"shop", 3, false}, Case{"inventory", 0, false}, Case{"inventory", 2, true}}) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.held));
        Have({{"box_part", c.held}});
        Run(Dialog_infoBox::Show("box_part", c.from));
        EXPECT_EQ(Shown(kInfo + "layout/btns/btn_open"), c.shown);
    }
}

// Two boxes are the fewest that show both outcomes: after the first the dialog stays for the next
// one, after the second it closes.
TEST_F(InventoryTest, OpeningOneBoxSpendsItGrantsItAndClosesTheDialogAtTheLast) {
    Have({{"box_unit", 2}});
    Open("box");
    Click(kBoxes + "box_unit", 30);
    ASSERT_TRUE(Dialog_infoBox::isShow());
    Click(kInfo + "layout/btns/btn_open", 240);
    EXPECT_EQ(Backend("box_unit"), 1);
    // An opened unit waits in the pending list; it is not added to the owned items straight away.
    EXPECT_EQ(Pending("unit"), 1u);
    EXPECT_TRUE(Dialog_infoBox::isShow()) << "boxes of the kind remain";
    EXPECT_EQ(TextAt(kBoxes + "box_unit/count/t"), "1");
    Click(kInfo + "layout/btns/btn_open", 240);
    EXPECT_EQ(Backend("box_unit"), 0);
    EXPECT_EQ(Pending("unit"), 2u);
    EXPECT_FALSE(Dialog_infoBox::isShow());
    EXPECT_EQ(TextAt(kBoxes + "box_unit/count/t"), "0");
    // The card remains in the list at zero, now with its "dis" child shown.
    EXPECT_TRUE(Shown(kBoxes + "box_unit/dis"));
}

TEST_F(InventoryTest, ABoxTheBackendDoesNotTakeIsNotOpened) {
    Have({{"box_unit", 1}});
    Open("box");
    // The expected error and the fault are both set up before the process runs, since both concern
    // something that happens during it.
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL");
    // The fault hits the request that takes the box. Nothing may be granted when that fails, so
    // the box count, the pending units and the reward queue must all stay as they were.
    backend().FaultNext("Currency.Subtract", "connection reset");
    Run(Lobby_inventory_boxes::Process_openBox(json_resource::id("box_unit")));
    EXPECT_EQ(Backend("box_unit"), 1);
    EXPECT_EQ(Pending("unit"), 0u);
    EXPECT_TRUE(Rewards::que_forUI.empty());
}

TEST_F(InventoryTest, OpenAllSpendsEveryBoxAndGrantsEachSeparatelyWithDistinctIds) {
    Have({{"box_unit", 3}, {"box_gem", 2}, {"box_part", 5}, {"gem", 0}});
    // The counter may already hold a value, so the test remembers it and checks the growth: 3 + 2
    // + 5 = 10 boxes.
    const int opened = userData::count_openbox();
    Open("box");
    Click(kInv + "layout/btns/btn_openAll", 300);
    EXPECT_EQ(Backend("box_unit"), 0);
    EXPECT_EQ(Backend("box_gem"), 0);
    EXPECT_EQ(Backend("box_part"), 0);
    EXPECT_EQ(Pending("unit"), 3u);
    EXPECT_EQ(Owned("part"), 5u);
    // The gem amount is not fixed, so any increase from zero will do here.
    EXPECT_GT(Backend("gem"), 0);
    EXPECT_EQ(userData::count_openbox(), opened + 10);
    // One request spends every box and one grants every resource content.
    EXPECT_EQ(Changes(), (std::vector<std::string>{"Put", "Charge"}));
    // Units land in the pending store and parts in the owned one, so ids are gathered from both. A
    // set drops duplicates: 3 units and 5 parts leave 8 entries only if no id was used twice.
    std::set<int> ids;
    for (const auto& [uid, stats] : userData::data_myItems_temp["unit"]) ids.insert(uid);
    for (const auto& [uid, stats] : userData::data_myItems["part"]) ids.insert(uid);
    EXPECT_EQ(ids.size(), 8u) << "every item has its own unique id";
    // Ids noted during the run must be gone at its end, or they would carry over into the next
    // one.
    EXPECT_TRUE(Lobby_inventory_boxes::uIds_temp.empty());
}

// Totem boxes give totems, which have no currency code and can never be granted: open-all
// leaves them out before anything is spent, as their own card does.
TEST_F(InventoryTest, OpenAllLeavesTotemBoxesOutAndGivesBackBoxesWhoseContentsWereRefused) {
    Have({{"box_gem", 1}, {"box_totem", 1}, {"gem", 0}});
    SkipTutorials();
    Open("box");
    const std::string openAll = "canvas/ui_new/" + kInv + "layout/btns/btn_openAll";
    const std::string noBoxes = ui_path::Replace(json::strUI(265), "{name}", json::strUI(4023));

    // A grant the backend refuses: the gem box comes back, and no reward window opens.
    game.ExpectError("RESOURCE INCREASE ALL FAIL : 50001");
    // The refusal is aimed at the grant, which follows the spend, so the box has already been
    // taken when it arrives. A balance of 1 afterwards means that it was given back.
    backend().RefuseNext("Currency.Charge", "50001");
    ASSERT_TRUE(game.Press(openAll));
    Settle(300);
    EXPECT_EQ(Backend("box_gem"), 1);
    EXPECT_EQ(Backend("box_totem"), 1);
    EXPECT_EQ(Backend("gem"), 0);
    EXPECT_FALSE(Shown("window/dialog_reward"));

    // Forgets the requests of the refused attempt, so the list of changes below belongs to the
    // second press alone.
    recorder->sent.clear();
    // Rewards queued earlier are left out of the check below by starting at this length.
    const size_t queued = Rewards::que_forUI.size();
    ASSERT_TRUE(game.Press(openAll));
    Settle(300);
    EXPECT_EQ(Backend("box_gem"), 0);
    EXPECT_EQ(Backend("box_totem"), 1) << "the totem box is not spent";
    // The rolled amount varies, so the test checks a lower bound.
    EXPECT_GE(Backend("gem"), 50);
    EXPECT_EQ(Changes(), (std::vector<std::string>{"Put", "Charge"}));
    for (const auto& sent : recorder->sent)
        if (sent.call == "Put") {
            // The spend writes the balance that remains, 1 - 1 = 0. Had the totem box been
            // included, the argument would hold more than this one entry.
            EXPECT_EQ(sent.args, std::vector<std::string>{"BG=0;"}) << "only the gem box";
        }
    for (size_t i = queued; i < Rewards::que_forUI.size(); ++i)
        EXPECT_EQ(Rewards::que_forUI[i].at("item_id").AsInt(), 1) << "gems only";
    Rewards::Press_close();

    // Only a totem box left: nothing to open, nothing spent.
    recorder->sent.clear();
    // A totem box is still held, yet the player gets the same message as with no boxes at all.
    ASSERT_TRUE(game.Press(openAll));
    Settle(120);
    EXPECT_EQ(TextAt("toast/layout/btn/t"), noBoxes);
    EXPECT_TRUE(Changes().empty());
    EXPECT_EQ(Backend("box_totem"), 1);
}

// The zero balance alone would not reveal a second run, since the boxes are gone either way; the
// list of requests does, because a repeat would add to it.
TEST_F(InventoryTest, ASecondOpenAllWhileOneRunsOpensNothing) {
    Have({{"box_gem", 2}, {"gem", 0}});
    SkipTutorials();
    Open("box");
    PressTwice("canvas/ui_new/" + kInv + "layout/btns/btn_openAll");
    EXPECT_EQ(Backend("box_gem"), 0);
    EXPECT_EQ(Changes(), (std::vector<std::string>{"Put", "Charge"})) << "one spend, one grant";
}

TEST_F(InventoryTest, OpenAllWithNoBoxesShowsTheToastAndChangesNothing) {
    Open("box");
    // Cleared after the window has opened, so requests made while opening do not count as changes.
    recorder->sent.clear();
    Click(kInv + "layout/btns/btn_openAll", 120);
    EXPECT_EQ(TextAt("toast/layout/btn/t"), ui_path::Replace(json::strUI(265), "{name}", json::strUI(4023)));
    EXPECT_TRUE(Changes().empty());
}

TEST_F(InventoryTest, PendingCardsGroupByCategoryOrGrade) {
    Open("item");
    EXPECT_TRUE(Shown(kInv + "layout/layout_item/scrollview/viewport/t_empty"));
    for (const char* g : {"unit", "artifact", "rare", "epic"}) EXPECT_EQ(CardsIn(g), 0u) << g;

    // Two units, an artifact and a life tower, with grades chosen so that both groupings can be
    // told apart: by category they split 2, 1, 1, and by grade 2 rare (ids 100 and 103) and 2 epic
    // (ids 101 and 102).
    PendingItem("unit", 100, json_unit::ids_unit.at(0), 1);
    PendingItem("unit", 101, json_unit::ids_unit.at(1), 3);
    PendingItem("artifact", 102, 0, 3);
    PendingItem("lifetower", 103, json_unit::ids_lifetower.at(0), 1);
    // The items went straight into the store while the window was open, so the tab is pressed
    // again to redraw the list.
    Click(kInv + "layout/tap/btn_item", 10);
    EXPECT_FALSE(Shown(kInv + "layout/layout_item/scrollview/viewport/t_empty"));
    EXPECT_EQ(CardsIn("unit"), 2u);
    EXPECT_EQ(CardsIn("artifact"), 1u);
    EXPECT_EQ(CardsIn("lifetower"), 1u);
    // The pool holds one card per pending item under its unique id, which is how the life tower's
    // card is fetched below.
    EXPECT_EQ(Lobby_inventory_items::pool_items().size(), 4u);
    // A life tower's card draws from the unit icons.
    engine::GameObject* tower = Lobby_inventory_items::pool_items().at(103).Get();
    auto* icon = engine::Find(*tower, "thum/icon")->GetComponent<engine::ui::Image>();
    ASSERT_NE(icon->sprite(), nullptr);
    EXPECT_EQ(icon->sprite()->name, "new/icon/unit/" + std::to_string(json_unit::ids_lifetower.at(0)));

    // Each press switches between the two groupings. The groups of the one left behind must read
    // as empty, or the same item would appear twice.
    Click(kInv + "layout/btns/btn_sorting", 10);
    EXPECT_EQ(CardsIn("unit"), 0u);
    EXPECT_EQ(CardsIn("rare"), 2u);
    EXPECT_EQ(CardsIn("epic"), 2u);
    Click(kInv + "layout/btns/btn_sorting", 10);
    EXPECT_EQ(CardsIn("unit"), 2u);
    EXPECT_EQ(CardsIn("rare"), 0u);
}

TEST_F(InventoryTest, DismantleAllTakesTheTickedGradesOfEveryPendingKindInOneGrant) {
    // The same five items are dismantled three ways: normally, with the grant refused, and with a
    // second press during the first.
    struct Case {
        const char* name;
        bool refused;
        bool twice;  // a second press while the first one's grant waits for the backend
    } const cases[] = {{"granted", false, false}, {"refused", true, false}, {"pressed twice", false, true}};
    const std::string dialog = "canvas/ui_new/window/dialog_dismantleItems/layout/";
    SkipTutorials();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pending items and the ticked grades outlive the window, so each case starts by
        // clearing what the previous one left.
        userData::data_myItems_temp.clear();
        for (auto it = Dialog_dismantleAll::checkedGrades.begin();
             it != Dialog_dismantleAll::checkedGrades.end(); ++it)
            it.value() = false;
        // The selection names units alone, yet the life tower and the artifact must go too, which
        // shows that the inventory's dialog is not narrowed by it.
        Dialog_dismantleAll::selected_itemType = "unit";  // the base camp's unit tab chose last
        Have({{"stone_spirit", 0}, {"stone_unique", 0}});
        // Rare and epic get ticked below. Rare are unit 100 and artifact 104, 2 x 2 = 4 level
        // stones; epic is life tower 103 alone, 2 grade stones. Units 101 and 102 stay.
        PendingItem("unit", 100, json_unit::ids_unit.at(0), 1);
        PendingItem("unit", 101, json_unit::ids_unit.at(1), 0);  // common: not ticked
        PendingItem("unit", 102, json_unit::ids_unit.at(2), 6);  // supreme: never
        PendingItem("lifetower", 103, json_unit::ids_lifetower.at(0), 3);
        PendingItem("artifact", 104, 1, 1);
        Open("item");
        ASSERT_EQ(Lobby_inventory_items::pool_items().size(), 5u);
        ASSERT_TRUE(game.Press("canvas/ui_new/" + kInv + "layout/btns/btn_dismantleAll"));
        for (const char* grade : {"rare", "epic"})
            ASSERT_TRUE(game.Press(dialog + "grade_limit/btn_" + grade));
        // Cleared after the dialog is open and the grades are ticked, so what is recorded from
        // here on comes from the dismantling.
        recorder->sent.clear();
        // The refusal applies to the next grant, so it is set up right before the press that
        // causes it.
        if (c.refused) {
            backend().RefuseNext("Currency.Charge", "50001");
            game.ExpectError("50001");
        }
        Rewards::Press_close();
        if (c.twice)
            PressTwice(dialog + "btns/btn_dismantleAll");
        else
            ASSERT_TRUE(game.Press(dialog + "btns/btn_dismantleAll"));
        Settle(240);
        // Dismantling spends no currency, so a lone grant is expected, and the second press must
        // not add another.
        EXPECT_EQ(Changes(), std::vector<std::string>{"Charge"}) << "one grant for every kind";
        EXPECT_EQ(Shown("window/dialog_reward"), !c.refused) << "the window shows only a stored refund";
        EXPECT_EQ(Rewards::pool_items.size(), c.refused ? 0u : 2u) << "one tile per stone kind";
        if (c.refused) {
            // Items may leave the pending list only once their stones are stored; after a refusal
            // all five are still there.
            EXPECT_EQ(Pending("unit") + Pending("lifetower") + Pending("artifact"), 5u);
            EXPECT_EQ(Backend("stone_spirit"), 0);
            EXPECT_EQ(Backend("stone_unique"), 0);
        } else {
            // Rare: 2 level stones each; epic: 2 grade stones.
            EXPECT_EQ(Backend("stone_spirit"), 4);
            EXPECT_EQ(Backend("stone_unique"), 2);
            EXPECT_EQ(Pending("lifetower"), 0u);
            EXPECT_EQ(Pending("artifact"), 0u);
            // The grades that remain show which units were spared: the one not ticked and the
            // supreme one.
            EXPECT_EQ(Grades(userData::data_myItems_temp, "unit"), (std::vector<int>{0, 6}));
        }
        // The list shows what is still pending.
        const size_t left = c.refused ? 5u : 2u;
        EXPECT_EQ(Lobby_inventory_items::pool_items().size(), left);
        EXPECT_EQ(CardsIn("unit") + CardsIn("lifetower") + CardsIn("artifact"), left);
        // Both windows are closed so that the next case opens them afresh and cannot read this
        // one's result.
        Dialog_dismantleAll::Hide();
        Rewards::Hide();
    }
}

// Only whole prices are used up: 25 at a price of 10 gives 2 stones and leaves 5, and 5 at a price
// of 5 gives 1 bone and leaves none.
TEST_F(InventoryTest, FusionTurnsWholePricesIntoResultsInOneGrant) {
    // powder_stone_spirit: 10 make one stone_spirit; powder_bone: 5 make one bone.
    Have({{"powder_stone_spirit", 25}, {"powder_bone", 5}, {"stone_spirit", 0}, {"bone", 0}});
    Open("material");
    Click(kInv + "layout/btns/btn_fusionAll", 300);
    EXPECT_EQ(Backend("powder_stone_spirit"), 5);
    EXPECT_EQ(Backend("stone_spirit"), 2);
    EXPECT_EQ(Backend("powder_bone"), 0);
    EXPECT_EQ(Backend("bone"), 1) << "a result is granted after every material was fused";
    const std::string chip = kInv + "layout/layout_material/chips/viewport/content/";
    // The chips read held / needed, with the held number in red while it is below the price. Bones
    // are themselves a material with a price of 2, so the new one shows as 1 / 2.
    EXPECT_EQ(TextAt(chip + "powder_bone/t_count"), tool::Set_red("0") + " / " + tool::StrN(5));
    EXPECT_EQ(TextAt(chip + "bone/t_count"), tool::Set_red("1") + " / " + tool::StrN(2));
}

TEST_F(InventoryTest, NothingFusableShowsTheToastAndSpendsNothing) {
    // One short of the price of 10, the largest amount that yields nothing.
    Have({{"powder_stone_spirit", 9}});
    Open("material");
    EXPECT_EQ(TextAt(kInv + "layout/layout_material/chips/viewport/content/powder_stone_spirit/t_count"),
              tool::Set_red("9") + " / " + tool::StrN(10));
    recorder->sent.clear();
    // Calls the process directly instead of pressing the button, so the toast and the untouched
    // balance come from its own check.
    Run(Lobby_inventory_materials::MergeAll());
    Settle(10);
    EXPECT_EQ(TextAt("toast/layout/btn/t"), "Not enough materials for fusion");
    EXPECT_TRUE(Changes().empty());
    EXPECT_EQ(Backend("powder_stone_spirit"), 9);
}

TEST_F(InventoryTest, AFusionResultTheBackendRefusesGivesTheMaterialsBack) {
    Have({{"powder_stone_spirit", 20}, {"stone_spirit", 0}});
    game.ExpectError("ZAVOD : RESOURCE");
    // The fault hits the grant, by which time the powder for two stones has been spent. All 20
    // must come back, and no stone may appear.
    backend().FaultNext("Currency.Charge", "connection reset");
    Run(Lobby_inventory_materials::MergeAll());
    Settle(60);
    EXPECT_EQ(Backend("stone_spirit"), 0);
    EXPECT_EQ(Backend("powder_stone_spirit"), 20);
}

TEST_F(InventoryTest, TheMaterialDialogFillsTheFusionNumbers) {
    Dialog_infoMaterial::Show("powder_stone_spirit");
    const int id = json_resource::id("powder_stone_spirit");
    std::string desc = json_resource::desc(id);
    EXPECT_EQ(TextAt("window/dialog_materialInfo/layout/title/t"), json_resource::name(id));
    const std::string shown = TextAt("window/dialog_materialInfo/layout/detail/t");
    // Which branch runs depends on the description in the table. With the placeholder, the price
    // and the result's name must appear in the text; without it, the description is shown
    // unchanged.
    if (desc.find("{count_before}") != std::string::npos) {
        EXPECT_NE(shown.find(tool::Set_yellow("10")), std::string::npos) << shown;
        EXPECT_NE(shown.find(json_resource::name(json_resource::id("stone_spirit"))), std::string::npos);
    } else {
        EXPECT_EQ(shown, desc);
    }
    // Gems are shown with their description as it stands. Reusing the open dialog also checks that
    // the previous material's text is replaced.
    Dialog_infoMaterial::Show("gem");
    EXPECT_EQ(TextAt("window/dialog_materialInfo/layout/detail/t"),
              json_resource::desc(json_resource::id("gem")));
}

}  // namespace

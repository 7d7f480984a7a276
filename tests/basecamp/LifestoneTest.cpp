// The life-stone window: research rows (locks, maximum, price, refusals, a refused payment)
// and the tower tab (paging makes the shown tower the battle's, the slot grid, merge-all).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasecampGame.h"
#include "basecamp/Lobby_lifestone.h"
#include "basecamp/Lobby_lifestone_enhance.h"
#include "basecamp/Lobby_lifestone_tower.h"
#include "basecamp/Lobby_lifestone_tower_magicstone.h"
#include "core/Toast.h"
#include "core/v.h"
#include "engine/ui/Image.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_items.h"
#include "playerdata/userData_stats.h"
#include "sheets/json_magicstone.h"

namespace {

using namespace qm;

const std::string kWindow = "window/lifestone/layout/";
// Research 4 is "enemy_hp_reduce": open from the shown account level 8, at most 30 levels.
const std::string kRow = kWindow + "enhance/scrollview/viewport/content/4/";
// Presses take the path from the canvas down, while TextAt and Shown take it from "window/" on,
// hence the extra prefix.
const std::string kButton = "canvas/ui_new/" + kRow + "research/btns/btn_research";

// Opens the window on its research tab and looks up what is visible; the tower tests below extend
// it with stones.
class Lifestone : public qmtest::BasecampGame {
  protected:
    // Both research tests set the account level, the research level and the balance before calling
    // this, so the rows come up with those values. The wait lets a second pass before anything is
    // read or pressed.
    void OpenResearch() {
        Lobby_lifestone::Show();
        Lobby_lifestone::Press_tap_enhance();
        game.WaitReal(1.0);
    }
    // Answers false for a path that does not exist as well as for an object that is inactive or
    // has an inactive parent, so a false answer does not tell these apart.
    bool Shown(const std::string& path) {
        engine::GameObject* o = engine::Find(*v::trUI_new(), path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(Lifestone, ResearchIsBoughtOneLevelAtATimeWhenOpenAffordableAndBelowItsMaximum) {
    // accountLevelId counts from zero, so id 7 is the shown level 8. An empty toast means that the
    // press raises none, and for a locked case neither toast nor label is compared.
    struct Case {
        const char* name;
        int accountLevelId, level, energy;
        bool locked;
        const char* toast;
        int levelAfter, energyAfter;
        const char* label;
    };
    // The next level costs as many stones as its own number. From level 2, three stones pay for
    // level 3 and leave 0; from level 3 the price is 4, so the same three stones are refused and
    // both values stay.
    const Case cases[] = {
        {"locked below the shown level 8", 6, 0, 10, true, "", 0, 10, ""},
        {"open at the shown level 8", 7, 0, 10, false, "", 1, 9, "+1"},
        {"three stones do not pay level 4", 7, 3, 3, false, "Not enough Energy Stone", 3, 3, "+3"},
        {"three stones pay level 3 and leave none", 7, 2, 3, false, "", 3, 0, "+3"},
        {"a maxed row shows MAX and takes nothing", 7, 30, 100, false, "", 30, 100, "MAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so each one overwrites the account level, the research
        // level and the balance left by the case before it.
        userData::level_id(c.accountLevelId);
        userData::data_enhance["enemy_hp_reduce"] = c.level;
        Balances({{"SY", static_cast<double>(c.energy)}});
        OpenResearch();
        EXPECT_EQ(Shown(kRow + "lock"), c.locked);
        if (c.locked) {
            // The lock covers the row, so the press cannot reach the button: call it as the button would.
            Run(Lobby_lifestone_enhance::Press_research(4));
        } else {
            EXPECT_EQ(PressAndSettle(kButton), c.toast);
        }
        EXPECT_EQ(userData::data_enhance["enemy_hp_reduce"], c.levelAfter);
        // The balance is checked on the backend here and in the window's resource bar below; the
        // two must agree after a purchase as well as after a refusal.
        EXPECT_EQ(BackendBalance("SY"), c.energyAfter);
        if (!c.locked) {
            EXPECT_EQ(TextAt(kRow + "research/icon/t_name"), c.label);
            // The price on the button is for the level after the current one: at level 3 it reads
            // 4. The maxed row still carries 31 there, although its label says MAX.
            EXPECT_EQ(TextAt(kRow + "research/btns/btn_research/cost/t_value"),
                      std::to_string(c.levelAfter + 1));
        }
        EXPECT_EQ(TextAt(kWindow + "top/resource/stone_energy/t_value"), std::to_string(c.energyAfter));
        Lobby_lifestone::Hide();
    }
    // This relies on the last case leaving the research at level 30, where the reduction is 30.
    // Another case placed at the end would change the expected value.
    EXPECT_FLOAT_EQ(Lobby_lifestone_enhance::reduce_enemy_hp(), 30.0f);
}

// Level 0 costs one stone and the player has five, so the row is open and affordable and only the
// backend's refusal can stop the purchase. The level must therefore not rise before the payment
// has succeeded.
TEST_F(Lifestone, ARefusedPaymentRaisesNoLevel) {
    userData::level_id(7);
    userData::data_enhance["enemy_hp_reduce"] = 0;
    Balances({{"SY", 5}});
    OpenResearch();
    // The refusal and the expected error are both set up before the press, since the press is what
    // triggers the payment and its log line.
    backend().RefuseNext("Currency.Subtract", "50001");
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL : 50001");
    PressAndSettle(kButton);
    EXPECT_EQ(userData::data_enhance["enemy_hp_reduce"], 0);
    EXPECT_EQ(BackendBalance("SY"), 5);
}

class LifestoneTower : public Lifestone {
  protected:
    // Gives the player a magic stone of that attribute and grade; answers its unique id.
    int Stone(const std::string& attribute, int grade) {
        // Takes the first sheet id of the attribute, so two calls with the same attribute and
        // grade give stones that can merge with each other. An attribute without stones makes
        // at(0) throw.
        const int stoneId = json_magicstone::getIds_byAttributeType(attribute).at(0);
        const int uniqueId = nextUnique++;
        userData::Add_myItem("magicstone", uniqueId,
                             ItemManager_generator::get_magicstone_stats(stoneId, grade));
        return uniqueId;
    }
    // Counts the stones in the slots and those set aside along with the free ones, which is why
    // the untouched air and nature groups below still count five.
    int CountOf(const std::string& attribute, int grade) {
        int n = 0;
        for (int id : userData::getMagicstoneUniqueIds_inMyItems())
            if (userData::Get_gradeId("magicstone", id) == grade &&
                json_magicstone::attribute(userData::GetMagicstoneId_byUniqueId(id)) == attribute)
                ++n;
        return n;
    }
    int nextUnique = 100;
};

// Seven fire stones give one new stone and leave two; five ice stones give one and leave none.
// Every other group lacks a fifth free stone or is already mythic, so exactly two stones of grade
// 2 appear.
TEST_F(LifestoneTower, MergeAllTurnsEachFiveLikeFreeStonesIntoOneOfTheNextGrade) {
    // The counts below are exact, so the stones a new player may start with have to go first.
    userData::data_myItems["magicstone"].clear();
    for (int i = 0; i < 7; ++i) Stone("fire", 1);
    for (int i = 0; i < 5; ++i) Stone("ice", 1);
    // Neither a stone in a slot nor one set aside is consumed, even when it completes a five.
    for (int i = 0; i < 4; ++i) Stone("air", 1);
    // The key is the tower slot, an underscore and the stone slot: this fifth air stone sits in
    // stone slot 0 of tower slot 2.
    userData::SetMagicstoneUniqueId_toSlotKey(Stone("air", 1), "2_0");
    for (int i = 0; i < 4; ++i) Stone("nature", 4);
    const int setAside = Stone("nature", 4);
    for (int i = 0; i < 5; ++i) Stone("light", 5);  // mythic stones never merge
    Lobby_lifestone::Show();
    Lobby_lifestone::Press_tap_tower();
    Lobby_lifestone_tower_magicstone::Set_select(setAside);
    auto merge = Lobby_lifestone_tower_magicstone::Press_mergeAll();
    Run(std::move(merge));
    EXPECT_EQ(CountOf("fire", 1), 2);
    EXPECT_EQ(CountOf("ice", 1), 0);
    EXPECT_EQ(CountOf("air", 1), 5);
    EXPECT_EQ(CountOf("nature", 4), 5);
    EXPECT_EQ(CountOf("light", 5), 5);
    // Counts grade 2 across all attributes, so a merge that should not have happened among the
    // grade 1 stones would show up here too.
    int newStones = 0;
    for (int id : userData::getMagicstoneUniqueIds_inMyItems())
        if (userData::Get_gradeId("magicstone", id) == 2) ++newStones;
    EXPECT_EQ(newStones, 2);

    // Nothing left to merge: the shortage toast, nothing changed.
    const size_t before = userData::getMagicstoneUniqueIds_inMyItems().size();
    // Deselecting makes all five nature stones free, which would be enough for a merge. Removing
    // one leaves four, and that removal is the one stone by which the final count is below
    // "before": 19 stones become 18.
    Lobby_lifestone_tower_magicstone::Press_deselectAll();
    userData::RemoveMagicstoneUniqueId_inInventory(setAside);
    auto again = Lobby_lifestone_tower_magicstone::Press_mergeAll();
    Run(std::move(again));
    EXPECT_TRUE(Toast::isShow);
    EXPECT_EQ(userData::getMagicstoneUniqueIds_inMyItems().size(), before - 1);
}

// Starts on the first owned tower so that there is no previous page, then pages forward once and
// expects the selection itself to move, not just the view.
TEST_F(LifestoneTower, PagingMakesTheShownTowerTheBattlesAndTheGridShowsSlotGrades) {
    const std::vector<int> owned = userData::Get_myLifetowerIdsAll();
    ASSERT_FALSE(owned.empty());
    userData::selected_lifeTowerId(owned.front());
    const int legend = Stone("fire", 4);
    // One filled and one empty stone slot side by side: the first grid cell must take the colour
    // of grade 4, the second the dark gray of an empty slot.
    userData::SetMagicstoneUniqueId_toSlotKey(legend, "0_0");
    userData::SetEmpty_bySlotKey("0_1");
    Lobby_lifestone::Show();
    Lobby_lifestone::Press_tap_tower();
    auto colour = [&](const std::string& slot) {
        engine::GameObject* o = engine::Find(*v::trUI_new(), kWindow + "tower/slot/" + slot);
        return o->GetComponent<engine::ui::Image>()->color();
    };
    EXPECT_EQ(colour("0/grades/grade_0"), tool::GetGradeColor(4));
    EXPECT_EQ(colour("0/grades/grade_1"), v::color_deepDarkGray);
    EXPECT_FALSE(Shown(kWindow + "tower/t_name_tower/btns_page/btn_previous"));
    EXPECT_EQ(Shown(kWindow + "tower/t_name_tower/btns_page/btn_next"), owned.size() > 1);
    // With a single tower there is no next page, and owned[1] would be out of range.
    if (owned.size() > 1) {
        Lobby_lifestone_tower::Press_next();
        EXPECT_EQ(userData::selected_lifeTowerId(), owned[1]);
        EXPECT_TRUE(Shown(kWindow + "tower/t_name_tower/btns_page/btn_previous"));
    }
    engine::GameObject* points = engine::Find(*v::trUI_new(), kWindow + "tower/pages/points");
    game.WaitFrames(1);
    // There is one page point for each owned tower, whichever page is shown.
    EXPECT_EQ(points->childCount(), owned.size());
}

}  // namespace

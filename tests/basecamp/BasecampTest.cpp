// The base camp's window and unit tab: tabs and their buttons, the deck strip and deck
// buttons, the unit cards, the deck-slot picker and the placement dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasecampGame.h"
#include "basecamp/Dialog_deck.h"
#include "basecamp/Dialog_deck_unit.h"
#include "basecamp/Lobby_basecamp.h"
#include "basecamp/Lobby_basecamp_unit.h"
#include "core/Toast.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/ui/Image.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_items.h"
#include "sheets/json_unit.h"

namespace {

using namespace qm;

const std::string kBase = "window/base/layout/";
const std::string kUnit = kBase + "layout_unit/";
const std::string kPicker = "window/dialog_deck_unit/layout/";

class Basecamp : public qmtest::BasecampGame {
  protected:
    bool Shown(const std::string& path) {
        engine::GameObject* o = engine::Find(*v::trUI_new(), path);
        return o && o->activeInHierarchy();
    }
    engine::GameObject* At(const std::string& path) { return engine::Find(*v::trUI_new(), path); }
    engine::Color Colour(const std::string& path) {
        return At(path)->GetComponent<engine::ui::Image>()->color();
    }
    // The unit ids of the picker's rows, in list order.
    std::vector<int> PickerRows() {
        std::vector<int> ids;
        for (auto& [id, row] : Dialog_deck_unit::pool_items)
            if (row) ids.push_back(id);
        return ids;
    }
};

TEST_F(Basecamp, TheWindowOpensOnTheUnitTabAndRefusesTheTotemTab) {
    Lobby_basecamp::Show();
    EXPECT_EQ(TextAt(kBase + "top/t_title"), json::strUI(7020));
    EXPECT_TRUE(Shown(kUnit));
    EXPECT_TRUE(Shown(kBase + "tap/btn_unit/color"));
    EXPECT_TRUE(Shown(kBase + "btns/btn_dismantleAll"));
    EXPECT_EQ(TextAt(kBase + "btns/btn_dismantleAll/t"), json::strUI(261));
    EXPECT_FALSE(Shown(kBase + "btns/btn_mergeAll"));
    EXPECT_FALSE(Shown(kBase + "btns/btn_sorting"));

    Lobby_basecamp::Press_tap("totem");
    EXPECT_TRUE(Toast::isShow);
    EXPECT_EQ(Lobby_basecamp::selected_tap_name, "unit");
    EXPECT_TRUE(Shown(kUnit));
    EXPECT_TRUE(Shown(kBase + "tap/btn_unit/color"));
}

TEST_F(Basecamp, TheDeckStripAndCardsShowTheDeckOwnershipAndPartSlots) {
    Lobby_basecamp::Show();
    // A new player's deck: 10, 0, 6, 7, 8.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Colour(kUnit + "deck/" + std::to_string(i) + "/grade"), tool::GetGradeColor(0)) << i;
    EXPECT_TRUE(Shown(kUnit + "deck/btns/btn_deck_0/selector"));
    EXPECT_FALSE(Shown(kUnit + "deck/btns/btn_deck_1/selector"));

    // An owned unit in a deck: grade, deck mark, one mark per part slot (three for unit 0).
    const std::string owned = kUnit + "viewport/content/items_own/0/";
    EXPECT_FALSE(Shown(owned + "dis"));
    EXPECT_TRUE(Shown(owned + "equip"));
    EXPECT_TRUE(Shown(owned + "parts/2"));
    EXPECT_FALSE(Shown(owned + "parts/3"));
    EXPECT_EQ(Colour(owned + "parts/0"), v::color_deepDarkGray);
    // A unit not owned is dimmed, shows nothing else and refuses the press.
    const std::string notOwned = kUnit + "viewport/content/items_own/3/";
    EXPECT_TRUE(Shown(notOwned + "dis"));
    EXPECT_FALSE(Shown(notOwned + "grade"));
    EXPECT_FALSE(Shown(notOwned + "equip"));
    EXPECT_FALSE(Shown(notOwned + "parts"));
    Lobby_basecamp_unit::Press(3);
    EXPECT_TRUE(Toast::isShow);

    // Deck button 1 selects deck 1 in memory and marks its button.
    userData::data_decks["unit"][1] = {0, 6, 7, 8, -1};
    Lobby_basecamp_unit::Press_deck(1);
    EXPECT_EQ(userData::selected_deckId("unit"), 1);
    EXPECT_TRUE(Shown(kUnit + "deck/btns/btn_deck_1/selector"));
    EXPECT_EQ(Colour(kUnit + "deck/4/grade"), v::color_darkGray);
}

TEST_F(Basecamp, ThePickerReplacesTheSlotsUnitAndStaysOpen) {
    userData::Add_myItem("unit", 3, ItemManager_generator::get_unit_stats(3, 2));
    Lobby_basecamp::Show();
    Lobby_basecamp_unit::Press_deckSlot(2);  // unit 6
    ASSERT_TRUE(Shown("window/dialog_deck_unit"));
    EXPECT_EQ(TextAt(kPicker + "item_equipped/slot/t_name"), json_unit::name(6));
    EXPECT_EQ(PickerRows(), std::vector<int>{3});
    EXPECT_TRUE(Shown(kPicker + "items/viewport/content/unique"));

    Dialog_deck_unit::Press_tower(3);
    EXPECT_TRUE(Shown("window/dialog_deck_unit"));
    EXPECT_EQ(userData::Get_unitId_currentDeck(2), 3);
    EXPECT_EQ(TextAt(kPicker + "item_equipped/slot/t_name"), json_unit::name(3));
    EXPECT_EQ(PickerRows(), std::vector<int>{6});
    EXPECT_TRUE(Shown(kUnit + "viewport/content/items_own/3/equip"));
    // Unit 6 still stands in decks 1 and 2, so it stays marked.
    EXPECT_TRUE(Shown(kUnit + "viewport/content/items_own/6/equip"));

    // With every owned unit in the deck the picker lists nothing and says so.
    userData::data_myItems["unit"].erase(6);
    Dialog_deck_unit::SetUI();
    EXPECT_TRUE(PickerRows().empty());
    EXPECT_TRUE(Shown(kPicker + "items/t_empty"));
}

TEST_F(Basecamp, ThePlacementDialogKeepsEachUnitOnceInTheDeck) {
    userData::Add_myItem("unit", 3, ItemManager_generator::get_unit_stats(3, 0));
    const std::vector<int> before = userData::unitIds_currentDeck();  // 10, 0, 6, 7, 8
    struct Case {
        const char* name;
        int unit, slot;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"a unit from outside the deck replaces the slot's unit", 3, 1, {10, 3, 6, 7, 8}},
        {"a unit of the deck swaps with the slot's unit", 8, 0, {8, 0, 6, 7, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        userData::unitIds_currentDeck() = before;
        Dialog_deck::Show(c.unit);
        Run(Dialog_deck::Press_slot(c.slot));
        EXPECT_EQ(userData::unitIds_currentDeck(), c.after);
        EXPECT_FALSE(Shown("window/dialog_deck"));
    }
}

}  // namespace

namespace {

using namespace qm;

class PartTab : public Basecamp {
  protected:
    PartTab() { userData::data_myItems["part"].clear(); }
    int Part(int grade) {
        const int uniqueId = next++;
        userData::Add_myItem("part", uniqueId, ItemManager_generator::get_part_stats(1, grade));
        return uniqueId;
    }
    int CountOf(int grade) {
        int n = 0;
        for (const auto& [id, stats] : userData::data_myItems["part"])
            if (userData::Get_gradeId("part", id) == grade) ++n;
        return n;
    }
    void Merge() {
        Lobby_basecamp::Press_mergeAll();
        game.WaitReal(2.0);
    }
    int next = 700;
};

TEST_F(PartTab, MergeAllTurnsEverySevenFreePartsOfAGradeIntoOneOfTheNext) {
    for (int i = 0; i < 14; ++i) Part(0);
    const int worn = Part(0);
    (*userData::unit_stats(0))["part_slot_0"] = Value(worn);
    for (int i = 0; i < 6; ++i) Part(1);
    for (int i = 0; i < 7; ++i) Part(6);  // supreme parts never merge
    Lobby_basecamp::Show();
    Lobby_basecamp::Press_tap("part");
    EXPECT_TRUE(Shown(kBase + "btns/btn_mergeAll"));
    EXPECT_FALSE(Shown(kBase + "btns/btn_dismantleAll"));
    EXPECT_TRUE(Shown(kBase + "layout_part/viewport/content/common/" + std::to_string(worn) + "/equip"));
    Merge();
    EXPECT_EQ(CountOf(0), 1);  // only the worn one is left
    EXPECT_TRUE(userData::HasPart(worn));
    EXPECT_EQ(CountOf(1), 8);  // the two new ones wait for the next press
    EXPECT_EQ(CountOf(6), 7);
    Merge();
    EXPECT_EQ(CountOf(1), 1);
    EXPECT_EQ(CountOf(2), 1);
    // Nothing left to merge: the shortage toast and nothing changed.
    Toast::Hide();
    Merge();
    EXPECT_TRUE(Toast::isShow);
    EXPECT_EQ(CountOf(1), 1);
}

}  // namespace

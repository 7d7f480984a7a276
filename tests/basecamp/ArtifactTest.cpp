// The base camp's artifact tab and deck picker, and the artifact detail with its level-up,
// grade-up and dismantle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasecampGame.h"
#include "basecamp/Dialog_artifactDetail.h"
#include "basecamp/Dialog_deck_artifact.h"
#include "basecamp/Dialog_takeItem.h"
#include "basecamp/Lobby_basecamp.h"
#include "basecamp/Lobby_basecamp_artifact.h"
#include "core/Toast.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/ui/Image.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "playerdata/userData_transfer.h"
#include "sheets/json.h"
#include "sheets/json_artifact.h"
#include "sheets/json_unit.h"
#include "sheets/json_unit_upgrade.h"

namespace {

using namespace qm;

// These paths start below ui_new, as Shown, Colour and TextAt expect. game.Press takes the full
// path, so callers put "canvas/ui_new/" in front.
const std::string kTab = "window/base/layout/layout_artifact/";
const std::string kPicker = "window/dialog_deck_artifact/layout/";
const std::string kDetail = "window/dialog_artifactDetail/layout/";

// Starts each test without owned artifacts and gives it helpers to add some, open the tab and read
// what is drawn. Pending artifacts are kept in a separate list that the constructor leaves alone,
// so tests that depend on them clear it themselves.
class Artifacts : public qmtest::BasecampGame {
  protected:
    Artifacts() { userData::data_myItems["artifact"].clear(); }
    // A missing object answers false just as a hidden one does, and an active object under an
    // inactive parent counts as hidden too.
    bool Shown(const std::string& path) {
        engine::GameObject* o = engine::Find(*v::trUI_new(), path);
        return o && o->activeInHierarchy();
    }
    // The path must name an existing object with an Image, since nothing is checked on the way.
    engine::Color Colour(const std::string& path) {
        return engine::Find(*v::trUI_new(), path)->GetComponent<engine::ui::Image>()->color();
    }
    // The stats are generated for the given grade, then the level is set on the item just added.
    // Levels are stored from 0, so level 4 is displayed as 5.
    void Own(int id, int grade, int level = 0) {
        userData::Add_myItem("artifact", id, ItemManager_generator::get_artifact_stats(id, grade));
        userData::Set_levelId("artifact", id, level);
    }
    void OpenTab() {
        Lobby_basecamp::Show();
        Lobby_basecamp::Press_tap("artifact");
        game.WaitFrames(1);  // the cards of an earlier redraw are gone at the frame's end
    }
    // Ids whose row is null remain in the pool without being offered, so they are skipped.
    std::vector<int> PickerRows() {
        std::vector<int> ids;
        for (auto& [id, row] : Dialog_deck_artifact::pool_items)
            if (row) ids.push_back(id);
        return ids;
    }
    // The names of the live cards of a list of the tab.
    std::vector<std::string> Cards(const std::string& list) {
        std::vector<std::string> names;
        // A destroyed card stays among the children until the frame ends, so cards on their way
        // out are left out of the names.
        for (engine::GameObject* c :
             engine::Find(*v::trUI_new(), kTab + "viewport/content/" + list)->Children())
            if (!c->IsBeingDestroyed()) names.push_back(c->name());
        return names;
    }
};

TEST_F(Artifacts, WithNothingOwnedOrPendingTheTabShowsTheEmptyLabelAndBothHeaders) {
    userData::data_myItems_temp["artifact"].clear();
    OpenTab();
    EXPECT_EQ(Lobby_basecamp::selected_tap_name, "artifact");
    EXPECT_TRUE(Lobby_basecamp_artifact::isShow());
    EXPECT_TRUE(Shown(kTab + "t_empty"));
    EXPECT_EQ(TextAt(kTab + "t_empty"), json::strUI(283));
    EXPECT_TRUE(Shown(kTab + "viewport/content/tap_own"));
    EXPECT_TRUE(Shown(kTab + "viewport/content/tap_temp"));
    EXPECT_FALSE(Shown("window/base/layout/btns/btn_mergeAll"));
    EXPECT_TRUE(Shown("window/base/layout/btns/btn_dismantleAll"));
    // Empty slots: the transparent sprite in a dark-grey frame.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Colour(kTab + "deck/" + std::to_string(i) + "/grade"), v::color_darkGray);
}

TEST_F(Artifacts, DeckButtonsRedrawTheStripAndCardsMarkAnyDeckAndOpenTheirDialogs) {
    Own(1, 2);
    Own(3, 4);
    // The outer index is the deck and the inner one the slot, with -1 for an empty slot.
    userData::data_decks["artifact"][0] = {1, -1, -1, -1, -1};
    userData::data_decks["artifact"][2] = {3, -1, -1, -1, 1};  // the fifth slot is never drawn
    userData::data_myItems_temp["artifact"].clear();
    // A pending item is keyed by its unique id, here 900, and its card bears that name, though its
    // stats come from artifact 2. Owned cards are named by artifact id.
    userData::Add_myTempItem("artifact", 900, ItemManager_generator::get_artifact_stats(2, 1));
    OpenTab();
    EXPECT_FALSE(Shown(kTab + "t_empty"));
    EXPECT_EQ(Colour(kTab + "deck/0/grade"), tool::GetGradeColor(2));
    EXPECT_EQ(Cards("items_own"), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(Cards("items_temp"), (std::vector<std::string>{"900"}));

    game.Press("canvas/ui_new/" + kTab + "deck/btns/btn_deck_2");
    game.WaitFrames(1);
    EXPECT_EQ(userData::selected_deckId("artifact"), 2);
    EXPECT_TRUE(Shown(kTab + "deck/btns/btn_deck_2/selector"));
    EXPECT_FALSE(Shown(kTab + "deck/btns/btn_deck_0/dis"));
    // The first slot turns from the grade 2 colour to the grade 4 colour because deck 2 starts
    // with artifact 3.
    EXPECT_EQ(Colour(kTab + "deck/0/grade"), tool::GetGradeColor(4));
    EXPECT_EQ(Colour(kTab + "deck/1/grade"), v::color_darkGray);
    // Artifact 1 stands in deck 0 and deck 2's unseen fifth slot: marked whatever deck shows.
    EXPECT_TRUE(Shown(kTab + "viewport/content/items_own/1/equip"));
    EXPECT_TRUE(Shown(kTab + "viewport/content/items_temp/900/temp"));
    EXPECT_FALSE(Shown(kTab + "viewport/content/items_temp/900/equip"));

    // A pending card opens the take-item dialog for its unique id.
    game.Press("canvas/ui_new/" + kTab + "viewport/content/items_temp/900");
    EXPECT_EQ(Dialog_takeItem::selected_unique_id, 900);
    EXPECT_EQ(Dialog_takeItem::selected_category, "artifact");
    Dialog_takeItem::Hide();
    game.WaitFrames(1);
    // An owned card opens the artifact's detail.
    game.Press("canvas/ui_new/" + kTab + "viewport/content/items_own/3");
    EXPECT_TRUE(Dialog_artifactDetail::isShow());
    EXPECT_EQ(Dialog_artifactDetail::artifact_id, 3);

    // The sorting press filters the lists: owned only, then pending only.
    Lobby_basecamp::Press_sorting();
    EXPECT_TRUE(Shown(kTab + "viewport/content/items_own"));
    EXPECT_FALSE(Shown(kTab + "viewport/content/items_temp"));
    Lobby_basecamp::Press_sorting();
    EXPECT_FALSE(Shown(kTab + "viewport/content/items_own"));
    EXPECT_TRUE(Shown(kTab + "viewport/content/items_temp"));
}

TEST_F(Artifacts, ThePickerReplacesTheSlotListsWhatTheCurrentDeckLacksAndUnequips) {
    Own(1, 0);
    Own(3, 1);
    Own(4, 2);
    userData::data_decks["artifact"][0] = {1, -1, -1, -1, -1};
    userData::data_decks["artifact"][1] = {4, -1, -1, -1, -1};
    OpenTab();
    Dialog_deck_artifact::Show(0);
    // Only artifact 1 is left out, being in the current deck. Artifact 4 is offered although deck
    // 1 holds it.
    EXPECT_EQ(PickerRows(), (std::vector<int>{3, 4}));
    // A grade-0 artifact's slot view ends with its amount.
    const std::string amount =
        Dialog_deck_artifact::AmountText(1, userData::Get_item_stat("artifact", 1, "stat_amount"));
    const std::string desc = TextAt(kPicker + "item_equipped/slot/t_desc");
    // Without this stop, a shorter text would make the unsigned subtraction below wrap round and
    // substr throw.
    ASSERT_GE(desc.size(), amount.size());
    EXPECT_EQ(desc.substr(desc.size() - amount.size()), amount);

    // Emptied so that the entry found at the front must come from the press that follows.
    userData_transfer::que().clear();
    // The picker groups its rows by grade, so artifact 3, owned at grade 1, is found under "rare".
    game.Press("canvas/ui_new/" + kPicker + "items/viewport/content/rare/3");
    EXPECT_EQ(userData::Get_artifactId_currentDeck(0), 3);
    ASSERT_FALSE(userData_transfer::que().empty());
    EXPECT_EQ(userData_transfer::que().front(), "decks");
    EXPECT_EQ(PickerRows(), (std::vector<int>{1, 4}));  // the replaced one is offered again
    EXPECT_TRUE(Dialog_deck_artifact::isShow());
    game.WaitFrames(1);
    EXPECT_TRUE(Shown(kTab + "viewport/content/items_own/3/equip"));
    EXPECT_FALSE(Shown(kTab + "viewport/content/items_own/1/equip"));

    // An artifact of another deck is offered while deck 1 is current; an empty slot unequips.
    Lobby_basecamp_artifact::Press_deck(1);
    Dialog_deck_artifact::Show(2);
    // Deck 1 holds only artifact 4, so 3 is offered here even though deck 0 has just taken it.
    EXPECT_EQ(PickerRows(), (std::vector<int>{1, 3}));
    EXPECT_EQ(TextAt(kPicker + "item_equipped/slot/t_name"), "EMPTY SLOT");
    // Slot 2 is already empty, so this press must leave the deck as it was. The same press on slot
    // 0 removes artifact 4, which then joins the offered rows.
    game.Press("canvas/ui_new/" + kPicker + "item_equipped/slot");
    EXPECT_EQ(userData::data_decks["artifact"][1], (std::vector<int>{4, -1, -1, -1, -1}));
    Dialog_deck_artifact::Show(0);
    game.Press("canvas/ui_new/" + kPicker + "item_equipped/slot");
    EXPECT_EQ(userData::data_decks["artifact"][1], (std::vector<int>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(PickerRows(), (std::vector<int>{1, 3, 4}));
}

TEST_F(Artifacts, ThePickerSumsTheBuffsOfTheFirstFourGradesOnly) {
    // Grade 5 is chosen to lie beyond the limit: rows 40, 42, 41 and 43 must appear, and the row
    // of the fifth grade must not.
    Own(1, 5);  // grades 1..6 name the rows 40, 42, 41, 43, 41, 41
    userData::data_decks["artifact"][0] = {1, -1, -1, -1, -1};
    Dialog_deck_artifact::Show(0);
    const std::string desc = TextAt(kPicker + "item_equipped/slot/t_desc");
    std::string expected;
    for (int g = 1; g <= 4; ++g) {
        const int row = json_artifact::upgrade_id_grade(1, g);
        // The row's text has "##" replaced by its amount as a percentage in yellow, so an amount
        // of 0.05 enters as 5. Every buff is led by a comma, the first one too, because other text
        // comes before them.
        expected += ", " + ui_path::Replace(
                               json_unit_upgrade::desc(row), "##",
                               tool::Set_yellow(tool::StrF1(json_unit_upgrade::upgrade_amount(row) * 100)));
    }
    // Only the tail is compared, so the text ahead of the buffs is left open. An extra buff at the
    // end would shift the tail and fail the check.
    ASSERT_GE(desc.size(), expected.size());
    EXPECT_EQ(desc.substr(desc.size() - expected.size()), expected);
}

// Works on artifact 1 alone, opened in its detail dialog at a chosen grade and level.
class ArtifactDetail : public Artifacts {
  protected:
    // Clears the owned list first, so one test can open the same artifact several times without
    // traces of the earlier grade or level.
    void Open(int grade, int level) {
        userData::data_myItems["artifact"].clear();
        Own(1, grade, level);
        Dialog_artifactDetail::Show(1);
        game.WaitReal(1.0);
    }
};

TEST_F(ArtifactDetail, ButtonsFollowTheCapsAndPrices) {
    // A price is read only when its button is expected, so the rows without a button leave it
    // empty.
    struct Case {
        const char* name;
        int grade, level;
        bool levelup;
        const char* levelPrice;
        bool gradeup;
        const char* gradePrice;
        int shownLevel, shownCap;
    };
    // The level button disappears at the cap, and the stored level is one below the shown one: 9
    // reads as "10 / 10". The level price rises with the level, 10 at stored level 0 and 20 at
    // level 1. The supreme row shows that a grade-up button does not need the level cap.
    const Case cases[] = {
        {"a common artifact at its cap", 0, 4, false, "", false, "", 5, 5},
        {"a rare artifact below its cap", 1, 1, true, "20", false, "", 2, 5},
        {"an epic artifact at its cap", 3, 9, false, "", true, "200", 10, 10},
        {"a supreme artifact", 6, 0, true, "10", true, "99999999", 1, 20},
    };
    // Enough for the epic price of 200 but far below the supreme one, which the checks after the
    // loop rely on.
    Balances({{"SU", 400}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.grade, c.level);
        EXPECT_EQ(Shown(kDetail + "btns/btn_levelup"), c.levelup);
        if (c.levelup) {
            EXPECT_EQ(TextAt(kDetail + "btns/btn_levelup/t_price"), c.levelPrice);
        }
        EXPECT_EQ(Shown(kDetail + "upgrade/btn_gradeup"), c.gradeup);
        if (c.gradeup) {
            EXPECT_EQ(TextAt(kDetail + "upgrade/btn_gradeup/t_amount"), c.gradePrice);
        }
        EXPECT_EQ(Shown(kDetail + "stats_grade"), c.grade >= 1);
        EXPECT_EQ(TextAt(kDetail + "level/t_name"), json::strUI(201) + ". " +
                                                        tool::Set_yellow(std::to_string(c.shownLevel)) +
                                                        " / " + std::to_string(c.shownCap));
    }
    // The supreme price cannot be met: marked unaffordable, and a press toasts.
    EXPECT_TRUE(Shown(kDetail + "upgrade/btn_gradeup/dis"));
    // The dialog still shows the last row of the table, the supreme artifact, so this press is the
    // one that cannot be paid.
    Run(Dialog_artifactDetail::Press_gradeup());
    EXPECT_TRUE(Toast::isShow);
    EXPECT_EQ(userData::Get_gradeId("artifact", 1), 6);
    EXPECT_EQ(TextAt(kDetail + "target/t_targets"), json_unit::name(0) + ", " + json_unit::name(3));
}

TEST_F(ArtifactDetail, LevelUpPaysAndARefusedPaymentChangesNothing) {
    // Exactly the price at stored level 1: the first press succeeds and leaves 0, so the second
    // one has nothing to pay with.
    Balances({{"SS", 20}});
    Open(1, 1);
    Run(Dialog_artifactDetail::Press_levelup());
    EXPECT_EQ(userData::Get_levelId("artifact", 1), 2);
    EXPECT_EQ(BackendBalance("SS"), 0);

    // Too few stones: the shortage toast, no request.
    Run(Dialog_artifactDetail::Press_levelup());
    EXPECT_TRUE(Toast::isShow);
    EXPECT_EQ(userData::Get_levelId("artifact", 1), 2);

    // Restocked so that the press gets past the shortage check and its request reaches the
    // backend, where the refusal waits.
    Balances({{"SS", 45}});
    backend().RefuseNext("Currency.Subtract", "50001");
    // Announced before the press, since the refusal is logged while the press runs.
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL : 50001");
    Run(Dialog_artifactDetail::Press_levelup());
    // The unchanged level shows that it is raised only once the payment has been accepted.
    EXPECT_EQ(userData::Get_levelId("artifact", 1), 2);
    EXPECT_EQ(BackendBalance("SS"), 45);
}

TEST_F(ArtifactDetail, GradeUpFromEpicPaysAndARefusedPaymentChangesNothing) {
    Balances({{"SU", 400}});
    // An epic artifact at its level cap, with 400 stones against a price of 200. The 200 left
    // afterwards fall short of the next price, 400, so the button is then marked unaffordable.
    Open(3, 9);
    EXPECT_FALSE(Shown(kDetail + "upgrade/btn_gradeup/dis"));
    Run(Dialog_artifactDetail::Press_gradeup());
    game.WaitReal(1.0);
    EXPECT_EQ(userData::Get_gradeId("artifact", 1), 4);
    EXPECT_EQ(BackendBalance("SU"), 200);
    EXPECT_FALSE(Shown(kDetail + "btns/btn_levelup"));  // the legend cap is also 9
    EXPECT_EQ(TextAt(kDetail + "upgrade/btn_gradeup/t_amount"), "400");
    EXPECT_TRUE(Shown(kDetail + "upgrade/btn_gradeup/dis"));
    EXPECT_EQ(TextAt(kDetail + "resource/stone_unique/t_value"), "200");

    // Exactly the next price, so the refusal and not a shortage is what stops this grade-up.
    Balances({{"SU", 400}});
    backend().RefuseNext("Currency.Subtract", "50001");
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL : 50001");
    Run(Dialog_artifactDetail::Press_gradeup());
    EXPECT_EQ(userData::Get_gradeId("artifact", 1), 4);
    EXPECT_EQ(BackendBalance("SU"), 400);

    // Below epic: the grade-stone toast.
    Open(2, 0);
    Run(Dialog_artifactDetail::Press_gradeup());
    EXPECT_TRUE(Toast::isShow);
    EXPECT_EQ(userData::Get_gradeId("artifact", 1), 2);
}

TEST_F(ArtifactDetail, DismantlePaysGradeAndLevelStonesInOneGrantAndKeepsAnEquippedOrUnrefundedArtifact) {
    Balances({{"SS", 0}});
    // Placed in deck 1 and not in deck 0, so the equip mark and the block on dismantling have to
    // look beyond the first deck.
    userData::data_decks["artifact"][1] = {1, -1, -1, -1, -1};
    Open(1, 2);
    EXPECT_TRUE(Shown(kDetail + "info/icon/equip"));
    // The equipped artifact brings a toast and stays owned, with the dialog still open for the
    // next attempts.
    Run(Dialog_artifactDetail::Press_dismantle());
    EXPECT_TRUE(Toast::isShow);
    EXPECT_TRUE(userData::HasArtifact(1));
    EXPECT_TRUE(Dialog_artifactDetail::isShow());

    userData::data_decks["artifact"][1] = {-1, -1, -1, -1, -1};
    // A refund the backend refuses dismantles nothing.
    backend().RefuseNext("Currency.Charge", "50001");
    game.ExpectError("50001");
    Run(Dialog_artifactDetail::Press_dismantle());
    EXPECT_TRUE(userData::HasArtifact(1));
    // A single refusal leaves the balance at 0, so the grade and level stones travel in one
    // charge. Had they been sent apart, the second part could still have arrived.
    EXPECT_EQ(BackendBalance("SS"), 0);

    // The refusal was used up by the attempt before, so the same press now goes through. The level
    // part gives back what the two level-ups cost, 10 and 20.
    Run(Dialog_artifactDetail::Press_dismantle());
    EXPECT_FALSE(userData::HasArtifact(1));
    EXPECT_EQ(BackendBalance("SS"), 32);  // 2 for a rare artifact, 30 for its two levels
    EXPECT_FALSE(Dialog_artifactDetail::isShow());
}

}  // namespace

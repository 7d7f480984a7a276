// The base camp's totem tab: its two-slot deck strip, deck buttons and owned-totem cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasecampGame.h"
#include "basecamp/Lobby_basecamp.h"
#include "basecamp/Lobby_basecamp_totem.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_items.h"
#include "sheets/v_sprite.h"

namespace {

using namespace qm;

// Ends in a slash so that child paths can be appended directly. The bare prefix is also used to
// find the tab itself.
const std::string kTab = "window/base/layout/layout_totem/";

class Totems : public qmtest::BasecampGame {
  protected:
    // Sets the default decks and empties the owned totems before the base camp opens, so that
    // nothing from earlier data is on screen when a test starts.
    Totems() {
        userData::data_decks["totem"] = userData_default::get_new_decks_totem();
        userData::data_myItems["totem"].clear();
        Lobby_basecamp::Show();
    }
    engine::GameObject* At(const std::string& path) { return engine::Find(*v::trUI_new(), path); }
    // The path must name an existing object that carries an Image, because the result of the
    // lookup is used unchecked.
    engine::ui::Image* ImageOf(const std::string& path) {
        return At(path)->GetComponent<engine::ui::Image>();
    }
};

TEST_F(Totems, TheDefaultDecksDrawTwoEmptySlotsAndADeckButtonSelectsWithoutSaving) {
    Lobby_basecamp_totem::SetUI();
    for (int i = 0; i < 2; ++i) {
        const std::string slot = kTab + "deck/" + std::to_string(i);
        EXPECT_EQ(ImageOf(slot + "/grade")->color(), v::color_darkGray) << i;
        EXPECT_EQ(ImageOf(slot + "/icon")->sprite(), v::getSprite_trans()) << i;
    }
    // The strip has five slot objects, but totem decks use the first two, so the others must be
    // inactive.
    for (int i = 2; i < 5; ++i) EXPECT_FALSE(At(kTab + "deck/" + std::to_string(i))->activeSelf()) << i;
    EXPECT_TRUE(At(kTab + "t_empty")->activeSelf());

    userData::Add_myItem("totem", 2, {{"id", Value(2)}, {"grade_id", Value(3)}});
    // Deck entries hold totem ids, and -1 marks an empty slot. The deck is written straight into
    // the data, so the press below has only to select and draw it.
    userData::data_decks["totem"][2] = {2, -1, -1, -1, -1};
    // Counted after the setup and just before the press, so that an equal count later means the
    // press itself sent nothing.
    const size_t sent = recorder->Calls().size();
    Lobby_basecamp_totem::Press_deck(2);
    EXPECT_EQ(userData::selected_deckId("totem"), 2);
    EXPECT_TRUE(At(kTab + "deck/btns/btn_deck_2/selector")->activeSelf());
    EXPECT_TRUE(At(kTab + "deck/btns/btn_deck_2/dis")->activeSelf());
    EXPECT_FALSE(At(kTab + "deck/btns/btn_deck_0/selector")->activeSelf());
    // The deck entry holds just the id 2. The grade 3 behind this colour comes from the owned
    // item's record, so drawing a slot has to look that record up.
    EXPECT_EQ(ImageOf(kTab + "deck/0/grade")->color(), tool::GetGradeColor(3));
    EXPECT_EQ(ImageOf(kTab + "deck/0/icon")->sprite(), v::sprites("icon_totem_2"));
    EXPECT_EQ(recorder->Calls().size(), sent);  // nothing saved
}

TEST_F(Totems, OwnedTotemsGetCardsWhosePressOnlyLogs) {
    userData::Add_myItem("totem", 1, {{"id", Value(1)}, {"grade_id", Value(0)}});
    userData::Add_myItem("totem", 3, {{"id", Value(3)}, {"grade_id", Value(1)}});
    Lobby_basecamp_totem::SetUI();
    Lobby_basecamp_totem::SetUI();  // a redraw replaces the cards
    // Gives the cards of the first draw a frame to disappear. If the redraw added cards without
    // removing the old ones, the names would read 1, 3, 1, 3.
    game.WaitFrames(1);
    EXPECT_FALSE(At(kTab + "t_empty")->activeSelf());
    std::vector<std::string> names;
    for (engine::GameObject* c : At(kTab + "viewport/content")->Children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"1", "3"}));
    Lobby_basecamp::Show_tap("unit");
    At(kTab)->SetActive(true);  // the window does not offer the tab; show it to press a card
    // A press takes the full path from the canvas, unlike the lookups above, which start below the
    // UI root.
    game.Press("canvas/ui_new/" + kTab + "viewport/content/3");
    EXPECT_TRUE(engine::LogContains(" ----------------------- PRESS : TOTEM : 3"));
}

}  // namespace

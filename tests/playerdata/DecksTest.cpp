// Decks, the selections and a new player's starting content.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/configs.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_items.h"
#include "playerdata/userData_playerStats.h"
#include "sheets/json.h"
#include "support/GameSheets.h"

using namespace qm;

namespace {

using Slots = std::vector<int>;

// A new player as the loader leaves one: default statistics, starting decks and items.
class NewPlayer : public ::testing::Test {
  protected:
    // The player data is global, so each test starts by replacing the statistics, the three deck
    // kinds and the two item kinds that an earlier test may have changed. If the sheets fail to
    // parse, the ASSERT ends the setup and the test body does not run.
    void SetUp() override {
        ASSERT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
        userData::data_player_stats = userData_playerStats::Get_default();
        userData::data_decks["unit"] = userData_default::get_new_decks_unit();
        userData::data_decks["artifact"] = userData_default::get_new_decks_artifact();
        userData::data_decks["totem"] = userData_default::get_new_decks_totem();
        userData::data_myItems["unit"] = userData_default::get_new_myTowers();
        userData::data_myItems["lifetower"] = userData_default::get_new_myLifeTowers();
    }
};

TEST_F(NewPlayer, StartsWithThreeCopiesOfEachDeck) {
    // A slot holding -1 is empty; a deck has five slots.
    const Slots empty = {-1, -1, -1, -1, -1};
    struct Case {
        const char* kind;
        Slots slots;
    } cases[] = {{"unit", {10, 0, 6, 7, 8}}, {"artifact", empty}, {"totem", empty}};
    for (const auto& c : cases) {
        const auto& decks = userData::data_decks.at(c.kind);
        // A wrong count stops the test here, before at(deckId) could throw on a missing deck.
        ASSERT_EQ(decks.size(), 3u) << c.kind;
        for (int deckId = 0; deckId < 3; ++deckId)
            EXPECT_EQ(decks.at(deckId), c.slots) << c.kind << " " << deckId;
    }
    // The copies are independent.
    userData::Set_unitId_currentDeck(0, 3);
    // The setter takes the slot, then the id: slot 0 goes from 10 to 3 in deck 0, the one selected
    // at the start.
    EXPECT_EQ(userData::data_decks["unit"][0], (Slots{3, 0, 6, 7, 8}));
    EXPECT_EQ(userData::data_decks["unit"][1], (Slots{10, 0, 6, 7, 8}));
    EXPECT_EQ(userData::data_decks["unit"][2], (Slots{10, 0, 6, 7, 8}));
}

TEST_F(NewPlayer, OwnsTheStartingUnitsAndLifeTowerInTheUnitForm) {
    // The comparison includes order, and the owned units come in neither ascending nor deck order.
    EXPECT_EQ(userData::Get_towerIdsAll_inMyItems(), (Slots{0, 6, 7, 10, 8}));
    EXPECT_EQ(userData::Get_myLifetowerIdsAll(), Slots{100});
    for (int id : userData::Get_towerIdsAll_inMyItems()) {
        EXPECT_TRUE(userData::Is_equipped_unit(id)) << id;
        EXPECT_EQ(userData::unit_stats(id)->at("grade_id"), Value(0)) << id;
    }
    const userData::ItemStats& tower = *userData::lifetower_stats(100);
    // The record is filed under "lifetower", yet its type reads "unit".
    EXPECT_EQ(tower.at("type").AsString(), "unit");
    EXPECT_EQ(tower.at("id").AsInt(), 100);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(tower.at("part_slot_" + std::to_string(n)), Value(-1)) << n;
    EXPECT_EQ(userData::selected_lifeTowerId(), 100);
    // Every call builds new records.
    auto again = userData_default::get_new_myTowers();
    // If both calls shared their records, unit 0 of the player would now read 1 as well.
    again[0]["hp"] = 1.0f;
    EXPECT_NE(userData::unit_stats(0)->at("hp").AsFloat(), 1.0f);
}

TEST_F(NewPlayer, TheCheatBuildStartsWithThreeLifeTowers) {
    config_system::data()["isCheat"] = true;
    // The setup has already built its towers, so the list is built again with the flag on.
    auto towers = userData_default::get_new_myLifeTowers();
    Slots ids;
    for (const auto& [id, stats] : towers) ids.push_back(id);
    EXPECT_EQ(ids, (Slots{100, 101, 102}));
}

TEST_F(NewPlayer, SelectionsPickTheDeckThatAccessorsChange) {
    userData::Set_selected_deck_id("artifact", 2);
    EXPECT_EQ(userData::selected_deckId("artifact"), 2);
    // The selection is stored under a key made from the kind, here "artifact".
    EXPECT_EQ(userData::data_player_stats.at("selected_artifact_deck_id"), 2);
    // Slot 4 of the selected deck 2 receives item 5; deck 0 must stay empty.
    userData::Set_artifactId_currentDeck(4, 5);
    EXPECT_EQ(userData::data_decks["artifact"][2], (Slots{-1, -1, -1, -1, 5}));
    EXPECT_EQ(userData::data_decks["artifact"][0], (Slots{-1, -1, -1, -1, -1}));
    EXPECT_EQ(userData::Get_artifactId_currentDeck(4), 5);
    EXPECT_EQ(userData::artifactIds_currentDeck(), (Slots{-1, -1, -1, -1, 5}));
    // An item in a deck that is not selected still counts as equipped.
    EXPECT_TRUE(userData::Is_equipped_artifact(5));
    userData::Set_selected_deck_id("artifact", 0);
    EXPECT_TRUE(userData::Is_equipped_artifact(5));
    EXPECT_FALSE(userData::Is_equipped_artifact(1));
    // The list is the deck itself.
    userData::unitIds_currentDeck()[4] = 11;
    // Reading the slot back gives 11 only if the line above wrote into the stored deck and not
    // into a copy.
    EXPECT_EQ(userData::Get_unitId_currentDeck(4), 11);
    // Three decks mean ids 0 to 2, so 3 is the first that is refused.
    EXPECT_TRUE(userData::isDeck("totem", 2));
    EXPECT_FALSE(userData::isDeck("totem", 3));

    userData::selected_lifeTowerId(101);
    EXPECT_EQ(userData::data_player_stats.at("SELECTED_LIFETOWER_ID"), 101);
    // With no stored selection the life tower falls back to 100, whereas a missing deck selection
    // throws, as the next test shows.
    userData::data_player_stats.erase("SELECTED_LIFETOWER_ID");
    EXPECT_EQ(userData::selected_lifeTowerId(), 100);
}

TEST_F(NewPlayer, DeckIdsAndSlotsOutsideTheDecksFail) {
    // Slots run from 0 to 4, so 5 is the first one outside.
    EXPECT_THROW(userData::Get_unitId_currentDeck(5), std::out_of_range);
    // Storing the id 3 goes through; the exception comes only when the deck is fetched.
    userData::Set_selected_deck_id("unit", 3);
    EXPECT_THROW(userData::unitIds_currentDeck(), std::out_of_range);
    userData::data_player_stats.erase("selected_totem_deck_id");
    EXPECT_THROW(userData::selected_deckId("totem"), std::out_of_range);
    // Unit 10 was in all three decks, so the false comes from the missing kind, which is answered
    // without an exception. This step follows the deck checks because they need the kind to be
    // present.
    userData::data_decks.erase("unit");
    EXPECT_FALSE(userData::Is_equipped_unit(10));
}

}  // namespace

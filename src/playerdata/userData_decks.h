#pragma once

#include <string>
#include <vector>

// The decks the player takes into battle (userData::data_decks): for each kind ("unit",
// "artifact", "totem") three decks 0..2 of five slots holding sheet ids, -1 for an empty slot.
// The selected deck of each kind and the selected life tower live in the player statistics.
// A selected deck id the decks do not hold, a slot outside 0..4 or a missing selection entry
// is a caller's mistake and throws std::out_of_range. No accessor saves: the deck screens save
// with userData::Save_deck, the selections with userData::Save_player_stats. Main thread only.
namespace qm::userData {

// The selected deck id of a kind: the statistics entry "selected_" + type + "_deck_id".
int selected_deckId(const std::string& type);
// Writes that entry, adding it when absent.
void Set_selected_deck_id(const std::string& type, int deck_id);
// The stored five slots of the selected deck of the kind; changes to the list change the deck.
std::vector<int>& unitIds_currentDeck();
std::vector<int>& artifactIds_currentDeck();
std::vector<int>& totemIds_currentDeck();
// The id in slot 0..4 of the selected deck.
int Get_unitId_currentDeck(int slot_id);
int Get_artifactId_currentDeck(int slot_id);
int Get_totemId_currentDeck(int slot_id);
// Overwrites slot 0..4 of the selected deck; the artifact setter writes a debug line.
void Set_unitId_currentDeck(int slot_id, int unit_id);
void Set_artifactId_currentDeck(int slot_id, int artifactId);
void Set_totemId_currentDeck(int slot_id, int totemId);
// Whether any deck of the kind, not only the selected one, holds the id; false when the kind
// is missing.
bool Is_equipped_unit(int unit_id);
bool Is_equipped_artifact(int artifact_id);
// Whether the decks of the kind hold the deck id; the kind must exist.
bool isDeck(const std::string& type, int deck_id);
// The sheet id of the life tower taken into battle: "SELECTED_LIFETOWER_ID", 100 when absent.
int selected_lifeTowerId();
void selected_lifeTowerId(int towerId);

}  // namespace qm::userData

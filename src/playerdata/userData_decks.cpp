/*
 * Finds the current deck in two steps: the selected id comes from data_player_stats, then picks a
 * slot list in data_decks. The per-kind getters and setters go through CurrentDeck and work on a
 * reference into the store, so a slot write changes the live deck at once. After a new selection
 * the next call reaches the other deck, while a reference taken earlier still points at the former
 * one.
 */
#include "playerdata/userData_decks.h"

#include <algorithm>
#include <stdexcept>

#include "core/tool.h"
#include "playerdata/userData.h"

namespace qm::userData {
namespace {

constexpr int kDefaultLifeTowerId = 100;

std::string SelectionKey(const std::string& type) {
    return "selected_" + type + "_deck_id";
}

std::vector<int>& CurrentDeck(const std::string& type) {
    auto kind = data_decks.find(type);
    // Looked up with find because operator[] would add an empty kind or deck for a wrong name or
    // id.
    if (kind == data_decks.end()) throw std::out_of_range("no decks of kind " + type);
    int deckId = selected_deckId(type);
    auto deck = kind.value().find(deckId);
    if (deck == kind.value().end()) throw std::out_of_range("no " + type + " deck " + std::to_string(deckId));
    return deck.value();
}

bool InAnyDeck(const std::string& type, int id) {
    auto kind = data_decks.find(type);
    if (kind == data_decks.end()) return false;
    // Empty slots hold -1, so asking for -1 answers true as soon as one slot is free.
    for (const auto& [deckId, slots] : kind->second)
        if (std::find(slots.begin(), slots.end(), id) != slots.end()) return true;
    return false;
}

}  // namespace

int selected_deckId(const std::string& type) {
    // With operator[] a missing entry would be created as 0 and deck 0 would count as selected.
    return data_player_stats.at(SelectionKey(type));
}
void Set_selected_deck_id(const std::string& type, int deck_id) {
    data_player_stats[SelectionKey(type)] = deck_id;
}

std::vector<int>& unitIds_currentDeck() {
    return CurrentDeck("unit");
}
std::vector<int>& artifactIds_currentDeck() {
    return CurrentDeck("artifact");
}
std::vector<int>& totemIds_currentDeck() {
    return CurrentDeck("totem");
}

int Get_unitId_currentDeck(int slot_id) {
    // A negative slot becomes a huge size_t, so at() rejects -1 just as it rejects 5.
    return unitIds_currentDeck().at(static_cast<size_t>(slot_id));
}
int Get_artifactId_currentDeck(int slot_id) {
    return artifactIds_currentDeck().at(static_cast<size_t>(slot_id));
}
int Get_totemId_currentDeck(int slot_id) {
    return totemIds_currentDeck().at(static_cast<size_t>(slot_id));
}

void Set_unitId_currentDeck(int slot_id, int unit_id) {
    unitIds_currentDeck().at(static_cast<size_t>(slot_id)) = unit_id;
}
void Set_artifactId_currentDeck(int slot_id, int artifactId) {
    artifactIds_currentDeck().at(static_cast<size_t>(slot_id)) = artifactId;
    tool::tshow("SET ARTIFACT DECK : SLOT " + std::to_string(slot_id) + " : ID " +
                std::to_string(artifactId));
}
void Set_totemId_currentDeck(int slot_id, int totemId) {
    totemIds_currentDeck().at(static_cast<size_t>(slot_id)) = totemId;
}

bool Is_equipped_unit(int unit_id) {
    return InAnyDeck("unit", unit_id);
}
bool Is_equipped_artifact(int artifact_id) {
    return InAnyDeck("artifact", artifact_id);
}

bool isDeck(const std::string& type, int deck_id) {
    // An unknown kind throws here, whereas InAnyDeck answers false.
    return data_decks.at(type).contains(deck_id);
}

int selected_lifeTowerId() {
    auto it = data_player_stats.find("SELECTED_LIFETOWER_ID");
    // The default is returned without being stored, so reading leaves the entry absent.
    return it == data_player_stats.end() ? kDefaultLifeTowerId : it->second;
}
void selected_lifeTowerId(int towerId) {
    data_player_stats["SELECTED_LIFETOWER_ID"] = towerId;
}

}  // namespace qm::userData

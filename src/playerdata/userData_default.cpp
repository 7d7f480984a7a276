/*
 * Builds the starting records from fixed id lists through two helpers, one repeating a slot list
 * for each deck and one making a grade-0 record per id.
 */
#include "playerdata/userData_default.h"

#include "core/configs.h"
#include "playerdata/ItemManager_generator.h"

namespace qm::userData_default {
namespace {

constexpr int kDeckIds = 3;
constexpr int kEmpty = -1;

tsl::ordered_map<int, std::vector<int>> Decks(const std::vector<int>& slots) {
    tsl::ordered_map<int, std::vector<int>> decks;
    // Each deck gets its own copy of the slots, so editing deck 0 leaves decks 1 and 2 as they
    // were.
    for (int deckId = 0; deckId < kDeckIds; ++deckId) decks[deckId] = slots;
    return decks;
}

tsl::ordered_map<int, userData::ItemStats> Units(const std::vector<int>& ids) {
    tsl::ordered_map<int, userData::ItemStats> units;
    // The map keeps insertion order, so the order of the id list becomes the order of the records.
    for (int id : ids) units[id] = ItemManager_generator::get_unit_stats(id, 0);
    return units;
}

}  // namespace

tsl::ordered_map<int, std::vector<int>> get_new_decks_unit() {
    // Each id here must also be in get_new_myTowers, or a new player's deck would name a unit that
    // is not owned.
    return Decks({10, 0, 6, 7, 8});
}
tsl::ordered_map<int, std::vector<int>> get_new_decks_artifact() {
    return Decks({kEmpty, kEmpty, kEmpty, kEmpty, kEmpty});
}
tsl::ordered_map<int, std::vector<int>> get_new_decks_totem() {
    return Decks({kEmpty, kEmpty, kEmpty, kEmpty, kEmpty});
}

tsl::ordered_map<int, userData::ItemStats> get_new_myTowers() {
    return Units({0, 6, 7, 10, 8});
}

tsl::ordered_map<int, userData::ItemStats> get_new_myLifeTowers() {
    return Units(config_system::isCheat() ? std::vector<int>{100, 101, 102} : std::vector<int>{100});
}

}  // namespace qm::userData_default

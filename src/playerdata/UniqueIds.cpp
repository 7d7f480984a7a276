/*
 * Finds free ids by marking those in use in a bitset and scanning it upwards for the first gap.
 * Item ids are gathered afresh from the item stores and the reserve list, battle ids from the live
 * list alone. Each id found is recorded before it is returned, so the next call passes over it
 * unless it has been released.
 */
#include "playerdata/UniqueIds.h"

#include <algorithm>
#include <bitset>
#include <string>

#include "playerdata/Lobby_inventory_boxes.h"
#include "playerdata/userData.h"

namespace qm::UniqueIds {
namespace {

using Taken = std::bitset<id_max - id_min>;

void Mark(Taken& taken, int id) {
    // std::bitset::set throws std::out_of_range for a bit past the end, so ids outside the range,
    // such as -1 or 3000, are skipped.
    if (id >= id_min && id < id_max) taken.set(static_cast<size_t>(id - id_min));
}

void MarkCategory(Taken& taken, const userData::ItemStore& store, const std::string& category) {
    auto it = store.find(category);
    if (it == store.end()) return;
    for (const auto& [id, stats] : it->second) Mark(taken, id);
}

std::optional<int> LowestFree(const Taken& taken) {
    for (int id = id_min; id < id_max; ++id)
        if (!taken.test(static_cast<size_t>(id - id_min))) return id;
    return std::nullopt;
}

}  // namespace

std::optional<int> get_newItemId() {
    Taken taken;
    for (const char* category : {"magicstone", "part"}) MarkCategory(taken, userData::data_myItems, category);
    // Pending totems are not looked at: no grant puts one there.
    for (const char* category : {"unit", "lifetower", "artifact", "part", "magicstone"})
        MarkCategory(taken, userData::data_myItems_temp, category);
    for (int id : Lobby_inventory_boxes::uIds_temp) Mark(taken, id);
    std::optional<int> id = LowestFree(taken);
    if (id) Lobby_inventory_boxes::uIds_temp.push_back(*id);
    return id;
}

void Release_reserved(std::span<const int> uniqueIds) {
    auto& reserved = Lobby_inventory_boxes::uIds_temp;
    for (int id : uniqueIds) {
        auto it = std::find(reserved.begin(), reserved.end(), id);
        if (it != reserved.end()) reserved.erase(it);
    }
}

std::optional<int> get_newId() {
    // Queued ids leave the live list before the scan: with 0, 1 and 2 live and 1 queued, this call
    // returns 1 again.
    for (int id : ids_del) {
        auto it = std::find(ids.begin(), ids.end(), id);
        if (it != ids.end()) ids.erase(it);
    }
    ids_del.clear();
    Taken taken;
    for (int id : ids) Mark(taken, id);
    std::optional<int> id = LowestFree(taken);
    if (id) ids.push_back(*id);
    return id;
}

void Remove_id(int id) {
    ids_del.push_back(id);
}

}  // namespace qm::UniqueIds

/*
 * Holds granted items in a two-level store, category and then unique id, until they are removed.
 * Reads of a single item go through Get_itemStats_myTempItem, which uses find at both levels so
 * that a query never creates an empty category. Only Add creates entries, and the two removals
 * share one path.
 */
#include "playerdata/userData_myItems_temp.h"

namespace qm::userData_myItems_temp {
namespace {

int IntOf(const std::string& category, int unique_id, const std::string& key) {
    const userData::ItemStats* stats = Get_itemStats_myTempItem(category, unique_id);
    // A missing item and a missing key both answer -1, so callers cannot tell them apart by this
    // value.
    if (!stats) return -1;
    auto it = stats->find(key);
    return it == stats->end() ? -1 : it->second.AsInt();
}

}  // namespace

void Add(const std::string& category, int unique_id, const userData::ItemStats& stats) {
    userData::data_myItems_temp[category][unique_id] = stats;
}

std::vector<std::string> Get_categories_inMyItemsTemp() {
    std::vector<std::string> keys;
    for (const auto& [category, items] : userData::data_myItems_temp) keys.push_back(category);
    return keys;
}

std::vector<int> Get_uniqueIds_inMyItemsTemp(const std::string& key) {
    std::vector<int> ids;
    auto it = userData::data_myItems_temp.find(key);
    if (it == userData::data_myItems_temp.end()) return ids;
    for (const auto& [id, stats] : it->second) ids.push_back(id);
    return ids;
}

int Get_gradeId_myTempItem(const std::string& category, int unique_id) {
    return IntOf(category, unique_id, "grade_id");
}
int Get_levelId_myTempItem(const std::string& category, int unique_id) {
    return IntOf(category, unique_id, "level_id");
}
int Get_itemId_myTempItem(const std::string& category, int unique_id) {
    return IntOf(category, unique_id, "id");
}

userData::ItemStats* Get_itemStats_myTempItem(const std::string& category, int unique_id) {
    auto c = userData::data_myItems_temp.find(category);
    if (c == userData::data_myItems_temp.end()) return nullptr;
    // Iterators of tsl::ordered_map give const access through ->second; value() is what yields the
    // changeable record.
    auto it = c.value().find(unique_id);
    return it == c.value().end() ? nullptr : &it.value();
}

tsl::ordered_map<int, userData::ItemStats*> Get_itemStats_myTempItemsAll() {
    tsl::ordered_map<int, userData::ItemStats*> all;
    for (auto c = userData::data_myItems_temp.begin(); c != userData::data_myItems_temp.end(); ++c)
        for (auto it = c.value().begin(); it != c.value().end(); ++it) all[it->first] = &it.value();
    return all;
}

void Remove_myTempItem_inCategory(int unique_id, const std::string& category) {
    auto& store = userData::data_myItems_temp;
    if (!category.empty()) {
        auto c = store.find(category);
        // Only the item goes: a category emptied here stays in the store and is still listed by
        // Get_categories_inMyItemsTemp.
        if (c != store.end()) c.value().erase(unique_id);
        return;
    }
    for (auto c = store.begin(); c != store.end(); ++c)
        if (c.value().erase(unique_id) > 0) return;
}

void Remove_myTempItem(int unique_id) {
    Remove_myTempItem_inCategory(unique_id, "");
}

}  // namespace qm::userData_myItems_temp

/*
 * Keeps one int per item id, nested by category, as the collected and rewarded state. The queries
 * go through Entry, which adds nothing when a category or id is missing, while Add and
 * Set_rewarded create what they need. Load and Save turn the record from and into the store's
 * typed values, and log a std::exception from the store instead of passing it on.
 */
#include "playerdata/userData_collection.h"

#include <exception>
#include <stdexcept>

#include "core/prefs.h"
#include "engine/Log.h"

namespace qm::userData_collection {
namespace {

constexpr const char* kKey = "data_collection";

// A missing entry and a stored 0 both return 0, so found tells them apart; without it isRewarded
// would be true for items never collected.
int Entry(const std::string& category_name, int id, bool& found) {
    found = false;
    auto c = userData::data_collection.find(category_name);
    if (c == userData::data_collection.end()) return 0;
    auto it = c->second.find(id);
    if (it == c->second.end()) return 0;
    found = true;
    return it->second;
}

}  // namespace

void Add(const std::string& category_name, int id) {
    userData::data_collection[category_name][id] = 1;
}

void Set_rewarded(const std::string& category_name, int id) {
    // The entry is kept rather than erased, so isCompleted still answers true once the reward is
    // taken.
    userData::data_collection[category_name][id] = 0;
}

bool isCompleted(const std::string& category_name, int id) {
    bool found;
    Entry(category_name, id, found);
    return found;
}

bool isRewarded(const std::string& category_name, int id) {
    bool found;
    int value = Entry(category_name, id, found);
    return found && value <= 0;
}

tsl::ordered_map<std::string, tsl::ordered_map<int, int>>& data() {
    return userData::data_collection;
}

void Load() {
    try {
        std::optional<Value> stored = prefs::Get_data(kKey);
        if (!stored) return;
        if (!stored->is(Value::Kind::Record)) throw std::runtime_error("not a record of categories");
        // Filled apart from the live record, so a bad category or state found part-way throws
        // before anything in memory has changed.
        tsl::ordered_map<std::string, tsl::ordered_map<int, int>> loaded;
        for (const auto& [category, items] : stored->AsDict()) {
            if (!items.is(Value::Kind::IdMap))
                throw std::runtime_error("category " + category + " is not an id map");
            auto& out = loaded[category];
            for (const auto& [id, state] : items.AsIntDict()) {
                if (!state.is(Value::Kind::Int)) throw std::runtime_error("a state is not a whole number");
                out[id] = state.AsInt();
            }
        }
        userData::data_collection = std::move(loaded);
    } catch (const std::exception& e) {
        engine::LogError(std::string("the stored collection cannot be read and is left out: ") + e.what());
    }
}

void Save() {
    // Built in the shape Load checks for: a record of categories, each an id map of whole numbers.
    Dict record;
    for (const auto& [category, items] : userData::data_collection) {
        IntDict byId;
        for (const auto& [id, state] : items) byId[id] = state;
        record[category] = std::move(byId);
    }
    try {
        prefs::Set_data(kKey, "dic_string_dic_int_int", record);
    } catch (const std::exception& e) {
        engine::LogError(std::string("the collection could not be saved: ") + e.what());
    }
}

}  // namespace qm::userData_collection

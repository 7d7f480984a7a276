/*
 * Moves the news states between memory and the key-value store, converting between a plain int map
 * and the stored id map. Load and Save log a std::exception from the store instead of passing it
 * on.
 */
#include "playerdata/userData_news.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "core/prefs.h"
#include "engine/Log.h"

namespace qm::userData_news {
namespace {
constexpr const char* kKey = "data_news";
}  // namespace

void Init() {
    data = {};
}

void Load() {
    // Filled aside so that data changes only once, at the end. If the third of three states is not
    // an int, the two already read are dropped too and data ends up empty.
    tsl::ordered_map<int, int> loaded;
    try {
        if (std::optional<Value> stored = prefs::Get_data(kKey)) {
            if (!stored->is(Value::Kind::IdMap)) throw std::runtime_error("not an id map");
            for (const auto& [id, state] : stored->AsIntDict()) {
                if (!state.is(Value::Kind::Int)) throw std::runtime_error("a state is not a whole number");
                loaded[id] = state.AsInt();
            }
        }
    } catch (const std::exception& e) {
        engine::LogError(std::string("the stored news states cannot be read: ") + e.what());
        loaded.clear();
    }
    data = std::move(loaded);
}

void Save() {
    IntDict stored;
    for (const auto& [id, state] : data) stored[id] = state;
    try {
        prefs::Set_data(kKey, "dic_int_int", stored);
    } catch (const std::exception& e) {
        engine::LogError(std::string("the news states could not be saved: ") + e.what());
    }
}

void Reset() {
    prefs::Del(kKey);
    data.clear();
}

}  // namespace qm::userData_news

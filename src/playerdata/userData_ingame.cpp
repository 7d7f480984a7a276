#include "playerdata/userData_ingame.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounts/zavod.h"
#include "core/DateTime.h"
#include "core/Dialog_system.h"
#include "core/keys.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "economy/zavod_resource.h"
#include "engine/Log.h"
#include "engine/storage/Storage.h"
#include "playerdata/prefs.h"
#include "playerdata/userData.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_playerStats.h"
#include "playerdata/userData_transfer.h"
#include "sheets/json_enhance.h"

namespace qm::userData_ingame {
namespace {

engine::KeyValueStore& Prefs() {
    engine::Storage* s = engine::Storage::Current();
    if (!s) throw std::logic_error("the data folder is not open");
    return s->prefs();
}

// The value of an earlier version under `key` when the store holds one of the expected
// shape; a damaged or misshapen one is logged and left in place (the load order runs then).
std::optional<Value> Legacy(const std::string& key, Value::Kind shape) {
    if (!Prefs().Has(key)) return std::nullopt;
    try {
        auto v = prefs::Get_data(key);
        if (v && v->is(shape)) return v;
        engine::LogError("LEGACY : the stored \"" + key + "\" has another shape and is left as it is");
    } catch (const std::exception& e) {
        engine::LogError("LEGACY : the stored \"" + key +
                         "\" cannot be read and is left as it is: " + e.what());
    }
    return std::nullopt;
}

// The legacy value became the group: queue it (which writes its file), then drop the key.
void TakeOver(const std::string& legacyKey, const std::string& group) {
    userData_transfer::AddQue(group);
    Prefs().Delete(legacyKey);
    tool::tshow("LEGACY : " + legacyKey + " -> " + group);
}

// Throws std::runtime_error for a value that is not an integer.
int IntOf(const Value& v) {
    if (!v.is(Value::Kind::Int)) throw std::runtime_error("a legacy value is not an integer");
    return v.AsInt();
}

userData::IntRecord ToIntRecord(const Value& v) {
    userData::IntRecord out;
    for (const auto& [k, e] : v.AsDict()) out[k] = IntOf(e);
    return out;
}

// The load order of one group, tried again after a pause while the cloud cannot be read;
// nothing when it stays unreachable (the chain then stops with the internet-required message).
engine::Task<std::optional<std::string>> LoadGroup(std::string key) {
    for (int attempt = 1; attempt <= kLoadTries; ++attempt) {
        auto load = userData_transfer::Load(key);
        userData_transfer::Loaded got = co_await std::move(load);
        if (!got.failed) co_return got.json;
        tool::tshow("LOAD : " + key + " : the cloud cannot be read (try " + std::to_string(attempt) + ")");
        if (attempt < kLoadTries) co_await engine::wait_real(kLoadRetryPause);
    }
    engine::LogError("LOAD : the cloud copy of \"" + key + "\" cannot be read; start-up stops");
    loadFailed = true;
    Dialog_system::Show_needInternet();
    co_return std::nullopt;
}

}  // namespace

engine::Task<void> Load() {
    loadFailed = false;
    co_await Load_resources();
    if (!loadFailed) co_await userData_playerStats::Load();
    if (!loadFailed) co_await Load_player_decks();
    if (!loadFailed) co_await Load_player_enhance();
    if (!loadFailed) co_await Load_myItems();
    if (!loadFailed) co_await Load_myItems_temp();
    if (!loadFailed) co_await Load_timeStamps();
    if (!loadFailed) co_await Load_quest();
    if (!loadFailed) co_await Load_tutorial();
}

engine::Task<void> Load_resources() {
    auto legacy = Legacy("data_resources", Value::Kind::Record);
    if (!legacy) co_return;
    userData::data_resources.clear();
    std::string keysText;
    std::vector<services::ItemModel> items;
    for (const auto& [key, amount] : legacy->AsDict()) {
        if (!amount.is(Value::Kind::Int)) continue;
        userData::data_resources[key] = amount.AsInt();
        keysText += (keysText.empty() ? "" : ", ") + key;
        const std::string code = zavod_resource::code(key);
        if (code.empty()) {
            tool::tshow("LEGACY RESOURCES : no currency for " + key + "; left out");
            continue;
        }
        // Only added on top of the backend's balances: local numbers never set a balance.
        if (amount.AsInt() > 0)
            items.push_back(services::ItemModel{code, static_cast<double>(amount.AsInt())});
    }
    tool::tshow("keys : " + keysText);
    bool accepted = true;
    if (!items.empty()) {
        // Made before it is awaited: no temporary lives across the wait.
        auto charge = zavod::Call<bool>(
            "LEGACY RESOURCES", zavod::Counter::Resource,
            [items](services::Plugin& p, services::AnswerCallback cb) {
                p.CurrencyManager().Charge(items, std::move(cb));
            },
            [](const services::Answer& a) { return zavod::IsSuccess(a); }, false);
        accepted = co_await std::move(charge);
    }
    if (accepted) {
        Prefs().Delete("data_resources");
        tool::tshow("LEGACY RESOURCES : added and removed from the device");
    } else {
        engine::LogError("LEGACY RESOURCES : the backend did not take them; kept for the next start");
    }
}

engine::Task<void> Load_player_stats() {
    tool::tshow("LOAD PLAYER STATS");
    if (auto legacy = Legacy("data_player_stats", Value::Kind::Record)) {
        try {
            userData::data_player_stats = ToIntRecord(*legacy);
            TakeOver("data_player_stats", "player_stats");
            co_return;
        } catch (const std::exception& e) {
            engine::LogError("LEGACY : \"data_player_stats\" is left as it is: " + std::string(e.what()));
        }
    }
    auto load = LoadGroup("player_stats");
    auto json = co_await std::move(load);
    if (!json || !json->empty()) co_return;
    // Known to be absent everywhere: a new player. Not queued; the first save sends it.
    userData::data_player_stats = userData_playerStats::Get_default();
}

engine::Task<void> Load_player_decks() {
    if (auto legacy = Legacy("data_decks", Value::Kind::Record)) {
        try {
            userData::DeckRecord decks;
            for (const auto& [kind, byIndex] : legacy->AsDict()) {
                if (!byIndex.is(Value::Kind::IdMap)) throw std::runtime_error("a deck kind is not an id map");
                auto& out = decks[kind];
                for (const auto& [index, slots] : byIndex.AsIntDict()) {
                    std::vector<int> ids;
                    for (const auto& s : slots.AsList()) ids.push_back(IntOf(s));
                    out[index] = std::move(ids);
                }
            }
            userData::data_decks = std::move(decks);
            TakeOver("data_decks", "decks");
            co_return;
        } catch (const std::exception& e) {
            engine::LogError("LEGACY : \"data_decks\" is left as it is: " + std::string(e.what()));
        }
    }
    auto load = LoadGroup("decks");
    auto json = co_await std::move(load);
    if (!json || !json->empty()) co_return;
    userData::data_decks["unit"] = userData_default::get_new_decks_unit();
    userData::data_decks["artifact"] = userData_default::get_new_decks_artifact();
    userData::data_decks["totem"] = userData_default::get_new_decks_totem();
}

engine::Task<void> Load_player_enhance() {
    if (auto legacy = Legacy("data_player_upgrades", Value::Kind::Record)) {
        try {
            userData::data_enhance = ToIntRecord(*legacy);
            TakeOver("data_player_upgrades", "enhance");
            co_return;
        } catch (const std::exception& e) {
            engine::LogError("LEGACY : \"data_player_upgrades\" is left as it is: " + std::string(e.what()));
        }
    }
    auto load = LoadGroup("enhance");
    auto json = co_await std::move(load);
    if (!json) co_return;
    for (const auto& [key, id] : json_enhance::ids_byKey)
        if (userData::data_enhance.find(key) == userData::data_enhance.end()) userData::data_enhance[key] = 0;
}

engine::Task<void> Load_myItems() {
    if (auto legacy = Legacy("data_inventory", Value::Kind::Record)) {
        try {
            userData::ItemStore store;
            for (const auto& [category, byId] : legacy->AsDict()) {
                if (!byId.is(Value::Kind::IdMap)) throw std::runtime_error("a category is not an id map");
                auto& out = store[category];
                for (const auto& [id, record] : byId.AsIntDict()) out[id] = record.AsDict();
            }
            userData::data_myItems = std::move(store);
            TakeOver("data_inventory", "my_items");
            co_return;
        } catch (const std::exception& e) {
            engine::LogError("LEGACY : \"data_inventory\" is left as it is: " + std::string(e.what()));
        }
    }
    auto load = LoadGroup("my_items");
    auto json = co_await std::move(load);
    if (!json || !json->empty()) co_return;
    userData::ItemStore store;
    store["unit"] = userData_default::get_new_myTowers();
    store["lifetower"] = userData_default::get_new_myLifeTowers();
    userData::data_myItems = std::move(store);
}

engine::Task<void> Load_myItems_temp() {
    auto load = LoadGroup("my_items_temp");
    co_await std::move(load);
}

engine::Task<void> Load_timeStamps() {
    if (auto legacy = Legacy("data_time_stamps", Value::Kind::Record)) {
        try {
            userData::TextRecord stamps;
            for (const auto& [name, text] : legacy->AsDict()) {
                if (!text.is(Value::Kind::String)) throw std::runtime_error("a stamp is not a text");
                stamps[name] = text.AsString();
            }
            userData::data_timeStamps = std::move(stamps);
            TakeOver("data_time_stamps", "time_stamps");
            co_return;
        } catch (const std::exception& e) {
            engine::LogError("LEGACY : \"data_time_stamps\" is left as it is: " + std::string(e.what()));
        }
    }
    auto load = LoadGroup("time_stamps");
    auto json = co_await std::move(load);
    if (!json || !json->empty()) co_return;
    if (!states::time) throw std::logic_error("the trusted clock has not been made yet");
    DateTime now = co_await states::time->getNow();
    userData::data_timeStamps = {{"last_attendance_time", tool::DateTimeToStrTime(now)}};
    for (const auto& [name, stamp] : userData::data_timeStamps)
        tool::tshow("TIME STAMP ::: " + name + " : " + stamp);
}

engine::Task<void> Load_quest() {
    auto load = LoadGroup("quest");
    co_await std::move(load);
}

engine::Task<void> Load_tutorial() {
    auto load = LoadGroup("tutorial_complete");
    co_await std::move(load);
}

// --- battle-input switches ---

namespace {
bool Switch(const char* key) {
    auto it = userData::data_player_stats.find(key);
    return it != userData::data_player_stats.end() && it->second == 1;
}
}  // namespace

bool isBackToBase() {
    return Switch("is_back_to_base");
}
void isBackToBase(bool on) {
    userData::data_player_stats["is_back_to_base"] = on ? 1 : 0;
}
bool isSelectionMulti() {
    return Switch("is_selection_multi");
}
void isSelectionMulti(bool on) {
    userData::data_player_stats["is_selection_multi"] = on ? 1 : 0;
}
bool isMoveShortTouch() {
    return Switch("is_move_short_touch");
}
void isMoveShortTouch(bool on) {
    userData::data_player_stats["is_move_short_touch"] = on ? 1 : 0;
}

void Reset() {
    prefs::Del(std::string(keys::DATA_INGAME));
    prefs::Del(std::string(keys::DATA_TIME_STAMPS));
    userData::data_timeStamps.clear();
}

}  // namespace qm::userData_ingame

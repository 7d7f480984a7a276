#include "playerdata/userData_ingame.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/zavod.h"
#include "backend/zavod_resource.h"
#include "core/DateTime.h"
#include "core/Dialog_notice.h"
#include "core/Dialog_system.h"
#include "core/Waiting.h"
#include "core/keys.h"
#include "core/prefs.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/storage/Storage.h"
#include "playerdata/Read.h"
#include "playerdata/userData.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_playerStats.h"
#include "playerdata/userData_transfer.h"
#include "playerdata/zavod_data.h"
#include "sheets/json.h"
#include "sheets/json_enhance.h"

namespace qm::userData_ingame {
namespace {

using userData::LoadState;

engine::KeyValueStore& Prefs() {
    engine::Storage* s = engine::Storage::Current();
    if (!s) throw std::logic_error("the data folder is not open");
    return s->prefs();
}

bool Stopped() {
    return userData::loadState == LoadState::Failed;
}

// Stops the chain: the message is the only thing that runs after it. The waiting overlay
// comes down so that the message's button can be pressed.
void Stop(void (*message)()) {
    userData::loadState = LoadState::Failed;
    Waiting::Hide();
    message();
}

// Moves a value of an earlier version that cannot be read aside under "<key>.broken", so its
// bytes stay and the next start does not meet it again.
void SetAsideLegacy(const std::string& key, const std::string& problem) {
    const std::string kept = key + ".broken";
    if (auto raw = Prefs().Get(key)) Prefs().Set(kept, *raw);
    Prefs().Delete(key);
    engine::LogError("LEGACY : the stored \"" + key + "\" cannot be read (" + problem +
                     "); it is kept as \"" + kept + "\"");
}

// A value of an earlier version under `legacyKey` becomes the group through `take` (which
// throws std::runtime_error for a value it cannot convert), is queued (which writes its file)
// and leaves the store. Found when it became the group, Absent when there is none, Damaged
// when it cannot be read or converted (then it is set aside and the load order runs).
template <class Take>
Read TakeLegacy(const std::string& legacyKey, Value::Kind shape, const std::string& group, Take take) {
    if (!Prefs().Has(legacyKey)) return Read::Absent;
    try {
        std::optional<Value> v = prefs::Get_data(legacyKey);
        if (!v || !v->is(shape)) throw std::runtime_error("it has another shape");
        take(*v);
    } catch (const std::exception& e) {
        SetAsideLegacy(legacyKey, e.what());
        return Read::Damaged;
    }
    userData_transfer::AddQue(group);
    Prefs().Delete(legacyKey);
    tool::tshow("LEGACY : " + legacyKey + " -> " + group);
    return Read::Found;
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

// What a group's load came to: Found (from a copy) or Absent (its defaults are the step's).
// Nothing when the chain stopped.
using Got = std::optional<Read>;

// The load order of one group, tried again after a pause while the cloud cannot be read;
// nothing when the chain stopped: the cloud stayed unreachable, or the group file cannot be
// opened. A damaged copy found on the way is noted for the player's notice.
engine::Task<Got> LoadGroup(std::string key, bool legacyDamaged = false) {
    bool damagedLocal = false, damagedCloud = false;
    for (int attempt = 1; attempt <= kLoadTries; ++attempt) {
        auto load = userData_transfer::Load(key);
        userData_transfer::Loaded got = co_await std::move(load);
        damagedLocal = damagedLocal || got.damagedLocal;
        damagedCloud = damagedCloud || got.damagedCloud;
        if (got.read != Read::Failed) {
            if (legacyDamaged || damagedLocal || damagedCloud)
                damaged.push_back({key, got.read == Read::Found, damagedLocal, damagedCloud});
            co_return got.read;
        }
        if (got.localFailed) {
            engine::LogError("LOAD : the group file of \"" + key + "\" cannot be read; start-up stops");
            Stop(Dialog_system::Show_dataUnreadable);
            co_return std::nullopt;
        }
        tool::tshow("LOAD : " + key + " : the cloud cannot be read (try " + std::to_string(attempt) + ")");
        if (attempt < kLoadTries) co_await engine::wait_real(kLoadRetryPause);
    }
    engine::LogError("LOAD : the cloud copy of \"" + key + "\" cannot be read; start-up stops");
    Stop(Dialog_system::Show_needInternet);
    co_return std::nullopt;
}

std::string KeyText(const std::string& key) {
    return key;
}
std::string KeyText(int key) {
    return std::to_string(key);
}

// The group as a value of an earlier version made it (`legacy` Found), else by its load order;
// a damaged earlier value counts as a damaged copy of the group.
engine::Task<Got> LegacyOrLoad(Read legacy, std::string key) {
    if (legacy == Read::Found) co_return Read::Found;
    co_return co_await LoadGroup(std::move(key), legacy == Read::Damaged);
}

// Adds every default entry the loaded record lacks, with a line per key.
template <class Record>
void LayOverDefaults(Record& loaded, const Record& defaults, const std::string& group) {
    for (const auto& [key, value] : defaults) {
        if (loaded.find(key) != loaded.end()) continue;
        loaded[key] = value;
        tool::tshow("LOAD : " + group + " lacked \"" + KeyText(key) + "\"; it keeps its default");
    }
}

userData::DeckRecord DefaultDecks() {
    userData::DeckRecord decks;
    decks["unit"] = userData_default::get_new_decks_unit();
    decks["artifact"] = userData_default::get_new_decks_artifact();
    decks["totem"] = userData_default::get_new_decks_totem();
    return decks;
}

userData::ItemStore DefaultItems() {
    userData::ItemStore store;
    store["unit"] = userData_default::get_new_myTowers();
    store["lifetower"] = userData_default::get_new_myLifeTowers();
    return store;
}

// Whether the notice panel is off screen (or there is none to show, as in a test without a
// scene).
bool NoticeClosed() {
    engine::GameObject* ui = v::trUI();
    engine::GameObject* panel = ui ? engine::Find(*ui, "dialog_notice") : nullptr;
    return !panel || !panel->activeSelf();
}

// Tells the player which way the damaged groups went and waits until the notice is closed,
// so that nothing of the start (migrations, lobby, saves) runs before the player knows; then
// moves the damaged group files aside and empties the damaged cloud copies (both kept), so
// that the next start does not meet them again.
engine::Task<void> Tell_damaged() {
    bool anew = false;
    std::string names;
    for (const Damage& d : damaged) {
        anew = anew || !d.recovered;
        names += (names.empty() ? "" : ", ") + d.key;
    }
    tool::tshow("LOAD : damaged copies kept aside : " + names);
    const std::string desc = json::strUI(anew ? kTextDamagedAnew : kTextDamagedFromCloud) + "\n" +
                             json::strUI(4515) + " : " + tool::Set_yellow(zavod::openId());
    const bool waiting = Waiting::isWaiting;
    Waiting::Hide();
    Dialog_notice::Show_back_single(json::strUI(kTextDamagedTitle), desc, [] {});
    co_await engine::wait_until(NoticeClosed);
    for (const Damage& d : damaged) {
        if (d.file && !userData_transfer::SetAside_localData(d.key)) {
            // Left in place, the next save would write over the damaged bytes.
            Stop(Dialog_system::Show_dataUnreadable);
            co_return;
        }
        if (d.cloud) {
            auto empty = zavod_data::Save_empty(d.key);
            if (!co_await std::move(empty))
                engine::LogError("LOAD : the damaged cloud copy of \"" + d.key +
                                 "\" could not be emptied; the next start meets it again");
        }
    }
    if (waiting) Waiting::Show();
}

// Marks the load failed when it ends by an exception (or is stopped), so that nothing takes
// a half-loaded state for a loaded one.
struct LoadingMark {
    LoadingMark() {
        userData::loadState = LoadState::Loading;
        damaged.clear();
    }
    ~LoadingMark() {
        if (userData::loadState == LoadState::Loading) userData::loadState = LoadState::Failed;
    }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;
};

}  // namespace

engine::Task<void> Load() {
    LoadingMark mark;
    using Step = engine::Task<void> (*)();
    for (Step step : {Step(Load_resources), Step(userData_playerStats::Load), Step(Load_player_decks),
                      Step(Load_player_enhance), Step(Load_myItems), Step(Load_myItems_temp),
                      Step(Load_timeStamps), Step(Load_quest), Step(Load_tutorial)}) {
        co_await step();
        if (Stopped()) co_return;
    }
    if (!damaged.empty()) co_await Tell_damaged();
    userData::loadState = LoadState::Loaded;
}

engine::Task<void> Load_resources() {
    if (!Prefs().Has("data_resources")) co_return;
    std::optional<Value> legacy;
    try {
        legacy = prefs::Get_data("data_resources");
        if (!legacy || !legacy->is(Value::Kind::Record)) throw std::runtime_error("it has another shape");
    } catch (const std::exception& e) {
        // Balances live on the backend: a damaged value of the device changes none of them.
        SetAsideLegacy("data_resources", e.what());
        co_return;
    }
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
                p.CurrencyManager().Charge(items, "", std::move(cb));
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
    const Read legacy = TakeLegacy("data_player_stats", Value::Kind::Record, "player_stats",
                                   [](const Value& v) { userData::data_player_stats = ToIntRecord(v); });
    auto load = LegacyOrLoad(legacy, "player_stats");
    Got got = co_await std::move(load);
    if (!got) co_return;
    if (*got == Read::Absent) {
        // Known to be absent everywhere: a new player. Not queued; the first save sends it.
        userData::data_player_stats = userData_playerStats::Get_default();
        co_return;
    }
    LayOverDefaults(userData::data_player_stats, userData_playerStats::Get_default(), "player_stats");
}

engine::Task<void> Load_player_decks() {
    const Read legacy = TakeLegacy("data_decks", Value::Kind::Record, "decks", [](const Value& v) {
        userData::DeckRecord decks;
        for (const auto& [kind, byIndex] : v.AsDict()) {
            if (!byIndex.is(Value::Kind::IdMap)) throw std::runtime_error("a deck kind is not an id map");
            auto& out = decks[kind];
            for (const auto& [index, slots] : byIndex.AsIntDict()) {
                std::vector<int> ids;
                for (const auto& slot : slots.AsList()) ids.push_back(IntOf(slot));
                out[index] = std::move(ids);
            }
        }
        userData::data_decks = std::move(decks);
    });
    auto load = LegacyOrLoad(legacy, "decks");
    Got got = co_await std::move(load);
    if (!got) co_return;
    if (*got == Read::Absent) {
        for (auto& [kind, decks] : DefaultDecks()) userData::data_decks[kind] = decks;
        co_return;
    }
    // Kinds and the decks within them: a deck the record lacks is the new game's.
    for (const auto& [kind, decks] : DefaultDecks())
        LayOverDefaults(userData::data_decks[kind], decks, "decks " + kind);
}

engine::Task<void> Load_player_enhance() {
    const Read legacy = TakeLegacy("data_player_upgrades", Value::Kind::Record, "enhance",
                                   [](const Value& v) { userData::data_enhance = ToIntRecord(v); });
    auto load = LegacyOrLoad(legacy, "enhance");
    Got got = co_await std::move(load);
    if (!got) co_return;
    for (const auto& [key, id] : json_enhance::ids_byKey)
        if (userData::data_enhance.find(key) == userData::data_enhance.end()) userData::data_enhance[key] = 0;
}

engine::Task<void> Load_myItems() {
    const Read legacy = TakeLegacy("data_inventory", Value::Kind::Record, "my_items", [](const Value& v) {
        userData::ItemStore store;
        for (const auto& [category, byId] : v.AsDict()) {
            if (!byId.is(Value::Kind::IdMap)) throw std::runtime_error("a category is not an id map");
            auto& out = store[category];
            for (const auto& [id, record] : byId.AsIntDict()) out[id] = record.AsDict();
        }
        userData::data_myItems = std::move(store);
    });
    auto load = LegacyOrLoad(legacy, "my_items");
    Got got = co_await std::move(load);
    if (!got) co_return;
    if (*got == Read::Absent) {
        userData::data_myItems = DefaultItems();
        co_return;
    }
    LayOverDefaults(userData::data_myItems, DefaultItems(), "my_items");
}

engine::Task<void> Load_myItems_temp() {
    auto load = LoadGroup("my_items_temp");
    co_await std::move(load);
}

engine::Task<void> Load_timeStamps() {
    const Read legacy =
        TakeLegacy("data_time_stamps", Value::Kind::Record, "time_stamps", [](const Value& v) {
            userData::TextRecord stamps;
            for (const auto& [name, text] : v.AsDict()) {
                if (!text.is(Value::Kind::String)) throw std::runtime_error("a stamp is not a text");
                stamps[name] = text.AsString();
            }
            userData::data_timeStamps = std::move(stamps);
        });
    auto load = LegacyOrLoad(legacy, "time_stamps");
    Got got = co_await std::move(load);
    if (!got || *got != Read::Absent) co_return;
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

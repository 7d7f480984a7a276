// The save calls, the sign-in record, the tutorial topics, the account dates and the loads
// of userData (the containers and the device-settings accessors are in userData.cpp).
#include <chrono>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "backend/zavod.h"
#include "core/DateTime.h"
#include "core/cheat_flags.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/format/LiteralJson.h"
#include "engine/storage/Storage.h"
#include "playerdata/Hooks.h"
#include "playerdata/userData.h"
#include "playerdata/userData_ingame.h"
#include "playerdata/userData_transfer.h"
#include "playerdata/zavod_data.h"

namespace qm::userData {
namespace {

// Entries of the sign-in record that live in the protected credential store, never in the
// plain record text or a log line.
constexpr std::string_view kSecretKeys[] = {"ID_TOKEN_GOOGLE", "ID_TOKEN_APPLE", "UID_FIREBASE_GOOGLE",
                                            "UID_FIREBASE_APPLE"};

// Decides for Save_info_account which store an entry goes to. The match is exact and
// case-sensitive, so a new secret entry must be added to kSecretKeys or it ends up in the plain
// record.
bool IsSecret(std::string_view key) {
    for (auto k : kSecretKeys)
        if (k == key) return true;
    return false;
}

// The pointer is fetched anew on each call and not kept, so callers work on whichever storage is
// current. Having none is treated as a programming error and throws, whereas Forget_account tests
// the pointer itself and carries on.
engine::Storage& Store() {
    engine::Storage* s = engine::Storage::Current();
    if (!s) throw std::logic_error("the data folder is not open");
    return *s;
}

// Common path of the group saves. With cheats on it ends silently; while the data may not be
// written it logs the refusal. Neither case throws, so a caller awaiting several saves in a row
// still reaches the next one.
engine::Task<void> Queued(const char* key) {
    if (cheat_flags::isCheat) co_return;
    if (!isWritable()) {
        tool::tshow(std::string("SAVE : ") + key + " : the player data is not loaded; nothing is written");
        co_return;
    }
    // Only the group's name is handed over here, not its data.
    userData_transfer::AddQue(key);
}

// The direct cloud values (backup, log) are written only when the groups may be.
engine::Task<void> SavedDirectly(const char* key) {
    if (cheat_flags::isCheat) co_return;
    if (!isWritable()) {
        tool::tshow(std::string("SAVE : ") + key + " : the player data is not loaded; nothing is sent");
        co_return;
    }
    // Unlike the queued groups, the value is sent within this task, so awaiting Save_backup or
    // Save_log also waits for zavod_data::Save to finish.
    auto save = zavod_data::Save(key);
    co_await std::move(save);
}

// Guards the date functions below: without the trusted clock they fail with an exception instead
// of falling back to another time source.
qm::time& Clock() {
    if (!states::time) throw std::logic_error("the trusted clock has not been made yet");
    return *states::time;
}

// The text form of one member of the stored sign-in record.
std::string MemberText(const engine::LiteralJson& v) {
    // Turns a member into the flat text that info_account holds. A JSON null becomes the four
    // letters "null", so it can't be told apart from a stored string "null".
    switch (v.kind()) {
        case engine::LiteralJson::Kind::Array:
        case engine::LiteralJson::Kind::Object:
            return "";  // replaced below by the member's raw JSON
        case engine::LiteralJson::Kind::Null:
            return "null";
        default:
            return v.CellText();
    }
}

}  // namespace

// The names given to Queued here and in the next seven functions select the save group, so they
// have to match what userData_transfer expects.
engine::Task<void> Save_player_stats() {
    return Queued("player_stats");
}
engine::Task<void> Save_tutorial() {
    return Queued("tutorial_complete");
}
engine::Task<void> Save_enhance() {
    return Queued("enhance");
}
engine::Task<void> Save_deck() {
    return Queued("decks");
}
engine::Task<void> Save_myItems() {
    return Queued("my_items");
}
engine::Task<void> Save_myItems_temp() {
    return Queued("my_items_temp");
}
engine::Task<void> Save_timeStamps() {
    return Queued("time_stamps");
}
engine::Task<void> Save_quest() {
    return Queued("quest");
}

engine::Task<void> Save_backup() {
    return SavedDirectly("backup");
}

engine::Task<void> Save_log() {
    return SavedDirectly("log");
}

// Runs the saves one after another, each awaited before the next begins. A group that Queued or
// SavedDirectly refuses is skipped without stopping the rest; an exception from an awaited save
// would end the sequence there.
engine::Task<void> SaveAll() {
    Save_system();
    co_await Save_player_stats();
    co_await Save_deck();
    co_await Save_myItems();
    co_await Save_myItems_temp();
    co_await Save_timeStamps();
    co_await Save_quest();
    co_await Save_backup();
    co_await Save_log();
    co_await Save_tutorial();
    co_await Save_enhance();
    tool::tshow("################################# ALL SAVED.");
}

// --- sign-in record ---

engine::Task<void> Save_info_account() {
    // Checked before Store(), so a call after account deletion returns quietly and can't recreate
    // the entries that Forget_account removed.
    if (isAccountDeleted) co_return;
    engine::Storage& store = Store();
    nlohmann::ordered_json plain = nlohmann::ordered_json::object();
    for (const auto& [key, value] : info_account) {
        tool::tshow("         >>> INFO ACCOUNT ::: key : " + key);
        if (IsSecret(key)) {
            // A failed write is logged by key name alone, and the loop goes on so that the
            // remaining entries are still stored.
            if (!store.credentials().Set(key, value))
                engine::LogError("INFO ACCOUNT : the protected entry " + key + " could not be stored");
        } else {
            plain[key] = value;
        }
    }
    // A secret that has left info_account must leave the credential store too; otherwise
    // Load_info_account would bring it back at the next load, for example after a sign-out.
    for (auto key : kSecretKeys)
        if (info_account.find(std::string(key)) == info_account.end()) store.credentials().Delete(key);
    if (!store.prefs().Set("info_account", plain.dump()))
        engine::LogError("INFO ACCOUNT : the record could not be stored");
    tool::tshow("userInfo local Saved.");
    co_return;
}

// Merges the stored record and the protected entries into info_account. The map is not cleared
// first, so an entry already in memory stays unless a loaded one has the same key.
void Load_info_account() {
    engine::Storage& store = Store();
    const std::string stored = store.prefs().GetString("info_account");
    tool::tshow("------------------------------------ INFO ACCOUNT");
    // The length is logged in place of the text, which keeps the account's values out of the log.
    tool::tshow("INFO ACCOUNT STORED : " + std::to_string(stored.size()) + " characters");
    if (!stored.empty()) {
        std::string error;
        auto doc = engine::LiteralJson::Parse(stored, &error);
        if (!doc || !doc->IsObject()) {
            engine::LogError("INFO ACCOUNT : the stored record is damaged and read as empty (" +
                             (doc ? std::string("not an object") : error) + ")");
        } else {
            // A second parse of the same text, used for nested members. The false argument turns
            // exceptions off: a text this parser rejects yields a discarded value, which the
            // is_object test below filters out.
            nlohmann::ordered_json raw = nlohmann::ordered_json::parse(stored, nullptr, false);
            for (size_t i = 0; i < doc->size(); ++i) {
                const std::string& key = doc->keyAt(i);
                const auto& v = doc->at(i);
                std::string text = MemberText(v);
                // Arrays and objects are kept as compact JSON text: a member stored as [1, 2]
                // becomes the string "[1,2]".
                if ((v.IsArray() || v.IsObject()) && raw.is_object() && raw.contains(key))
                    text = raw[key].dump();
                info_account[key] = text;
            }
        }
    }
    // Read after the plain record, so the protected value wins if both hold the same key. An entry
    // absent from the credential store adds nothing to the map.
    for (auto key : kSecretKeys)
        if (auto secret = store.credentials().Get(key)) info_account[std::string(key)] = *secret;
    for (const auto& [key, value] : info_account) tool::tshow("INFO ACCOUNT LOADED. | " + key);
}

// --- tutorial topics ---

bool isTutorial_complete(int topicId) {
    for (int id : completed_tutorial_topics)
        if (id == topicId) return true;
    return false;
}

void Set_complete_tutorial(int topicId) {
    // The check keeps each topic in the list at most once, however often its completion is
    // reported.
    if (!isTutorial_complete(topicId)) completed_tutorial_topics.push_back(topicId);
}

void Show_systemlog() {
    for (const auto& [key, value] : data_sys) tool::tshow(" --- key : " + key + " --- value : " + value);
}

// --- account dates ---

engine::Task<DateTime> date_join() {
    // The join date is worked out, not stored: now minus "joinPeriod" days, keeping the current
    // time of day. With 12 days on the 20th it gives the 8th; without the entry it gives the
    // present moment.
    DateTime now = co_await Clock().getNow();
    auto it = zavod::userInfo.find("joinPeriod");
    int days = it == zavod::userInfo.end() ? 0 : tool::ToInt(it->second);
    co_return now.AddDays(-days);
}

engine::Task<int> daysSinceInstall() {
    DateTime join = co_await date_join();
    DateTime today = co_await Clock().getToday();
    // Division by the 86400000 milliseconds of a day drops the remainder: a gap of 205200000 ms,
    // which is 2 days and 9 hours, counts as 2.
    co_return static_cast<int>((today.ms - join.ms) / 86400000);
}

engine::Task<DateTime> get_last_logined_date() {
    // A missing date is filled with the present one in memory, so later calls find it. It is
    // written as text first, so both cases go through the same parse below.
    if (data_sys.find("last_logined_date") == data_sys.end()) {
        DateTime now = co_await Clock().getNow();
        data_sys["last_logined_date"] = tool::DateTimeToStr(now);
    }
    auto read = tool::StrToDateTime(data_sys["last_logined_date"]);
    DateTime stored = co_await std::move(read);
    co_return stored.Date();
}

// --- load state ---

bool isWritable() {
    // Saving during a load or after a failed one could replace good data with partial data. Any
    // other load state passes, as long as the account is not deleted.
    return !isAccountDeleted && loadState != LoadState::Loading && loadState != LoadState::Failed;
}

bool Forget_account() {
    // Set before anything is erased, so that isWritable and Save_info_account already refuse while
    // the stores are being cleared.
    isAccountDeleted = true;
    bool cleared = true;
    if (engine::Storage* store = engine::Storage::Current()) {
        // Both stores are attempted even if the first fails, and the result is true only if
        // neither reported a failure. With no storage open there is nothing to clear, and the
        // answer is true.
        if (!store->prefs().DeleteAll()) {
            engine::LogError("ACCOUNT DELETED : the key-value store could not be cleared");
            cleared = false;
        }
        if (!store->credentials().DeleteAll()) {
            engine::LogError("ACCOUNT DELETED : the protected credentials could not be cleared");
            cleared = false;
        }
        userData_transfer::Remove_accountData();
    }
    // The device record and the log stay in memory for the texts still shown until the game
    // closes; they are never written again.
    info_account.clear();
    tool::tshow("ACCOUNT DELETED : nothing of it is written again on this device");
    return cleared;
}

// --- loading ---

engine::Task<void> Load() {
    co_await userData_ingame::Load();
}

engine::Task<void> Reload() {
    // Emptied before loading so that no entry of the previous account survives where the new data
    // lacks it. The device record data_sys and the sign-in record are not among the containers
    // cleared here.
    data_player_stats.clear();
    data_decks.clear();
    data_enhance.clear();
    data_myItems.clear();
    data_myItems_temp.clear();
    data_timeStamps.clear();
    data_acquiredItems.clear();
    data_quest.clear();
    completed_tutorial_topics.clear();
    co_await Load();
    // A load that did not finish whole leaves its message on screen and nothing else runs.
    if (loadState != LoadState::Loaded) co_return;
    // The other account's data may be older than this game: it is brought up to date as a
    // start's load is.
    playerdata_hooks::afterReload();
}

}  // namespace qm::userData

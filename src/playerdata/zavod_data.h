#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Task.h"
#include "playerdata/Read.h"
#include "playerdata/userData.h"

// The cloud payload of the player data: each save group as one text ("|||||" followed by the
// packed save JSON, with the item and statistics JSON shortened by key codes), the "backup"
// digest and the "log" value, and their storage requests to the backend. The same text is
// the content of a group's local cache file. Values are stored private to their account.
// Main thread only; every request is counted (zavod::IncreaseCall) before it goes.
namespace qm::zavod_data {

// The mark in front of a packed value; a text without it is the save JSON itself.
inline constexpr std::string_view PREFIX = "|||||";

// The entry names of the backup digest.
inline constexpr std::string_view BACKUP_KEY_PLAYER_STATS = "BP";
inline constexpr std::string_view BACKUP_KEY_DECKS = "BD";
inline constexpr std::string_view BACKUP_KEY_ENHANCE = "BE";
inline constexpr std::string_view BACKUP_KEY_MY_ITEMS = "BM";
inline constexpr std::string_view BACKUP_KEY_TIME_STAMPS = "BT";
inline constexpr std::string_view BACKUP_KEY_ACQUIRED_ITEMS = "BA";
inline constexpr std::string_view BACKUP_KEY_QUEST = "BQ";
inline constexpr std::string_view BACKUP_KEY_SYS = "BS";
inline constexpr std::string_view BACKUP_KEY_LOG = "BL";

// The key under which a cloud value that could not be read is kept aside: the key followed by
// this suffix. Nothing in the game reads or overwrites it; it stays for support.
inline constexpr std::string_view DAMAGED_SUFFIX = "_damaged";
inline constexpr int kDamagedNames = 100;

// The save JSON of a key, built from memory at once; "" for a key outside the table.
std::string getSaveData(const std::string& starageKey);
// The packed text of a key's save JSON ("|||||" + packed), as a cloud value and a group file hold it.
std::string getSaveValue(const std::string& starageKey);
// The packed text of a save JSON: "|||||" + Gzip + Base64. A function of its argument alone,
// so the file writer thread may run it.
std::string Pack(std::string_view saveJson);
// Builds the key's value from memory now and stores it; true when the backend accepted it.
engine::Task<bool> Save(std::string starageKey);
// Stores the empty text under the key (empties an override); true when accepted.
engine::Task<bool> Save_empty(std::string starageKey);
// Reads the key's cloud value without applying it: Found with the stored text, Absent when
// nothing (or the empty text) is stored, Failed when the request failed.
engine::Task<Stored> Fetch(std::string starageKey);
// Keeps a value that could not be read under the first free name of "<key>_damaged",
// "<key>_damaged1", ... (kDamagedNames of them), or under the one that holds the same text
// already; answers that name, or nothing when the backend could not be read or refused.
engine::Task<std::optional<std::string>> Keep_aside(std::string starageKey, std::string stored);
// Reads the key's cloud value and, when it holds data, applies it to its group and answers
// the save JSON; "" for no data, a failed request or a value that does not fit its group.
engine::Task<std::string> Load(std::string starageKey);
// Deletes the key's cloud value; true when deleted.
engine::Task<bool> Remove(std::string storageKey);

// The save JSON of a stored text: unpacked when it starts with PREFIX, else unchanged;
// throws std::runtime_error when the packed part does not unpack.
std::string Decompress(std::string_view str);
// Replaces the group named by the key (any "_force" removed) by the one in the save JSON;
// throws std::runtime_error, before anything is replaced, when the JSON does not fit. A key
// outside the table changes nothing and logs "Load Data Error : " with the key.
void Set_loadData(std::string storageKey, const std::string& loadedData);
// Decompress and Set_loadData in one: Found with the applied save JSON in `json`, or Damaged
// with the reason in `error` (the group unchanged). An empty save JSON is Absent.
Read Apply(const std::string& storageKey, std::string_view stored, std::string& json, std::string& error);
// The backup text: the entry names joined by "#", "@", their JSON texts joined by "#".
std::string getSaveDataFull();
// An owned-item store read from JSON (plain keys), each record re-typed by the item rule;
// throws std::runtime_error when the JSON is not such a store.
userData::ItemStore ChgMyItemDic(const std::string& loadedData);

// The JSON text of a record of typed values (ints, floats, texts, booleans, in order).
std::string RecordJson(const Dict& record);

}  // namespace qm::zavod_data

#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "engine/format/LiteralJson.h"

// Typed values in the key-value store. A value of one of thirty fixed shapes, named by a
// tag ("int", "dic_string_dic_int_list_int", …), is stored as "com#" followed by the packed
// form (compressor) of the tag, "|" and the payload; a stored text without "com#" is an
// unpacked typed text of an earlier version and is read as it is.
//
// Shapes as values: "int" Int, "long" Long, "float" Float, "bool" Bool, "string" String,
// "datetime" Instant, "list_…"/"que_…" Array, "dic_int_…" IdMap, "dic_string_…" Record,
// "object" whatever the JSON holds (integers as Long, fractions as Float).
namespace qm::prefs {

// True once the player deleted the account in this run: nothing of it is written again (the
// key-value store, the protected store, group files, uploads), so that no device record or
// log is written back after it was cleared. Player data names it userData::isAccountDeleted
// and registers its start value.
inline bool isAccountDeleted = false;

// A stored value that cannot be read: it does not unpack, has no "|", or its payload does
// not fit its tag.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A value that does not have its tag's shape.
struct WriteError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Every tag of the format, in the vocabulary's order.
bool IsKnownTag(std::string_view tag);

// Stores `data` under `key` as a typed value of `dataType`; throws WriteError when the value
// does not fit the tag (nothing is written then).
void Set_data(const std::string& key, std::string_view dataType, const Value& data);
// The value under `key`; nothing when the store lacks the key or the tag is unknown (a debug
// line names it); throws ReadError when the stored text cannot be read.
std::optional<Value> Get_data(const std::string& key);
// Text → record and text → (id → record), each record re-typed by the item rule; empty
// when the store lacks the key.
Value Get_dicString_dicString_object(const std::string& key);
Value Get_dicString_dicInt_dicString_object(const std::string& key);

// The typed text packed with "com#" in front, and back.
void Save_string(const std::string& key, const std::string& typedText);
std::optional<std::string> Load_string(const std::string& key);

bool Is(const std::string& key);
void Del(const std::string& key);
bool isNull(const std::optional<Value>& data);

// The typed text of a value (tag, "|", payload) and a value from a typed text.
std::string Encode(std::string_view dataType, const Value& data);
std::optional<Value> Decode(std::string_view typedText);

// The item re-typing rule: gives each value of a record read from JSON the type its key
// calls for. `category` and `id` only feed the debug line of "equipped" in three-level
// stores (pass empty ones otherwise). Throws ReadError for an "equipped" that is not a
// boolean text.
Value RetypeItemRecord(const engine::LiteralJson& record, std::string_view category = {},
                       std::string_view id = {});

}  // namespace qm::prefs

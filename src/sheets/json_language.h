#pragma once

#include <span>
#include <string>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The language table: every visible text of the game by text id, in thirteen languages,
// filled from the language sheet's array "ui". Rows are text rows holding each language's
// cell under its stored language key ("LEN", "LKR", ...). Read-only after loading.
namespace qm::json_language {

inline SheetRows<sheet_text_row> data;
inline const engine::StartValues startValues{data};

// The thirteen language columns of the sheets with their stored keys, in the sheets' order
// (shared by the notice and news tables).
std::span<const sheet::Column> languageColumns();

// The stored key of the interface language (keys::STRS); "LEN", with an error line, when the
// language source names a code outside the thirteen.
std::string_view CurrentKey();

// Loads the rows whose "key" is non-empty, keyed by its whole number; a repeated key is a
// sheet error (answers false at that row).
bool Load(SheetArray& rows);

// The text of `id` in the current language (keys::STRS), the English cell when that one is
// empty; a missing id shows the fatal system dialog "STR" + id and answers "".
std::string strUI(int id);

// Empties the table (before a full load).
void Clear();

}  // namespace qm::json_language

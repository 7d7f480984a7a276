#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The sheets' entry points: turning the three sheet texts into the read-only tables, and the
// text lookup that every screen uses. The download layer obtains the texts (from the sheet
// server or its file cache) and hands them to ParsingSheets; nothing else loads sheets.
namespace qm::json {

inline constexpr std::string_view kLanguage = "language";
inline constexpr std::string_view kData = "data";
inline constexpr std::string_view kNotice = "notice";

// Sheet key and text, in the order the sheets were collected (language, data, notice, a
// missing one left out).
using Sheets = std::vector<std::pair<std::string, std::string>>;

// Empties every table, then parses the sheets one by one in the given order. A sheet error
// stops there: the rest of that sheet and the sheets after it stay unloaded, the fatal system
// dialog shows its code (see ParsingJson), and the answer is false. Runs synchronously.
bool ParsingSheets(const Sheets& sheets);

// A sheet that did not load: its key, and the code the fatal dialog shows for it.
struct SheetFailure {
    std::string key;
    std::string code;
};
// ParsingSheets without the dialog: answers the failure, so that the caller may mend the
// sheet and load again before it tells the player.
std::optional<SheetFailure> LoadSheets(const Sheets& sheets);

// Parses one sheet text into its tables: "language" fills the language table, "notice" the
// notice table, "data" the eighteen data arrays in their fixed order; other keys do nothing.
// A sheet error (the text is not a JSON object, a repeated id where that stops loading, a
// missing required cell) is logged with the sheet, array and row, shows the fatal system
// dialog with the code "SHEET_" + the array (or the sheet key for a text that does not
// parse), stops the loading at that row and answers false.
bool ParsingJson(std::string_view key, std::string_view text);

// The text of a text id in the interface language, with the English text where that cell is
// empty. A missing id shows the fatal system dialog with the code "STR" + id and answers "".
std::string strUI(int id);

}  // namespace qm::json

/*
 * Holds the game's texts by id and picks the cell of the current language. CurrentKey supplies the
 * stored key under which Load filed each language's cell, and strUI uses it for the lookup, with
 * English as the fallback.
 */
#include "sheets/json_language.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/Dialog_system.h"
#include "core/keys.h"
#include "engine/Log.h"

namespace qm::json_language {
namespace {

// Left is the sheet's column name, right the key the cell is stored under; CurrentKey must return
// one of the right-hand keys for strUI to find a text.
constexpr sheet::Column kLanguages[] = {
    {"korean", keys::STRS_KR},
    {"english", keys::STRS_EN},
    {"japanese", keys::STRS_JP},
    {"chinese_traditional", keys::STRS_TW},
    {"chinese_simplified", keys::STRS_CN},
    {"thai", keys::STRS_TH},
    {"vietnamese", keys::STRS_VN},
    {"indonesian", keys::STRS_ID},
    {"spanish", keys::STRS_ES},
    {"portuguese", keys::STRS_PT},
    {"russian", keys::STRS_RU},
    {"german", keys::STRS_DE},
    {"french", keys::STRS_FR},
};

}  // namespace

std::string_view CurrentKey() {
    try {
        return keys::STRS();
    } catch (const std::out_of_range& e) {
        engine::LogError(fmt::format("json_language: {}; showing English", e.what()));
        return keys::STRS_EN;
    }
}

std::span<const sheet::Column> languageColumns() {
    return kLanguages;
}

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.idColumn = "key", .needsUse = false, .stopOnRepeat = true, .duplicatedLine = ""};
    return sheet::LoadTable(rows, data, kLanguages, rule, {sheet::LoadReport::Form::Complete, "STRS"});
}

// Only a missing row raises the dialog, for example "STR512" for id 512; a row whose current and
// English cells are both empty quietly answers "".
std::string strUI(int id) {
    auto it = data.find(id);
    if (it == data.end()) {
        Dialog_system::Show_error("STR" + std::to_string(id));
        return "";
    }
    const sheet_text_row& row = it->second;
    std::string text = sheet::TextOrEmpty(&row, CurrentKey());
    if (text.empty()) return sheet::TextOrEmpty(&row, keys::STRS_EN);
    return text;
}

void Clear() {
    data.clear();
}

}  // namespace qm::json_language

/*
 * Turns sheet texts into filled tables by matching each text's key to the loaders of the json_
 * modules, which hold the rows. LoadSheet parses a text into a SheetDocument and LoadArray passes
 * one named array of it to its loader; the first false answer ends the whole chain and carries a
 * dialog code back up. LoadSheets returns that code to its caller, while ParsingSheets and
 * ParsingJson show it in the dialog. LoadSheets and ParsingSheets empty the tables first;
 * ParsingJson loads without clearing.
 */
#include "sheets/json.h"

#include <fmt/format.h>

#include "core/Dialog_system.h"
#include "engine/Log.h"
#include "sheets/SheetReader.h"
#include "sheets/json_artifact.h"
#include "sheets/json_artifact_set.h"
#include "sheets/json_enhance.h"
#include "sheets/json_language.h"
#include "sheets/json_magicstone.h"
#include "sheets/json_notice.h"
#include "sheets/json_part.h"
#include "sheets/json_quest.h"
#include "sheets/json_resource.h"
#include "sheets/json_shop.h"
#include "sheets/json_stat.h"
#include "sheets/json_totem.h"
#include "sheets/json_tutorial.h"
#include "sheets/json_unit.h"
#include "sheets/json_unit_upgrade.h"
#include "sheets/json_wave.h"
#include "sheets/json_zombie.h"

namespace qm::json {
namespace {

// The data sheet's arrays in their loading order.
struct DataArray {
    // Serves both as the array's name in the document and as the tail of the dialog code:
    // "wave_boss" gives "SHEET_wave_boss".
    std::string_view name;
    bool (*load)(SheetArray&);
};
// The four wave arrays share one loader and differ in the tag passed to it. Their lambdas capture
// nothing, which lets them convert to the plain function pointer in DataArray.
constexpr DataArray kDataArrays[] = {
    {"artifact", json_artifact::Load},
    {"artifact_set", json_artifact_set::Load},
    {"totem", json_totem::Load},
    {"part", json_part::Load},
    {"unit", json_unit::Load},
    {"upgrade", json_unit_upgrade::Load},
    {"wave_general", [](SheetArray& a) { return json_wave::Load(a, "general"); }},
    {"wave_infinite", [](SheetArray& a) { return json_wave::Load(a, "infinite"); }},
    {"wave_tiny", [](SheetArray& a) { return json_wave::Load(a, "tiny"); }},
    {"wave_boss", [](SheetArray& a) { return json_wave::Load(a, "boss"); }},
    {"zombie", json_zombie::Load},
    {"quest", json_quest::Load},
    {"enhance", json_enhance::Load},
    {"shop", json_shop::Load},
    {"stat", json_stat::Load},
    {"tutorial", json_tutorial::Load},
    {"resource", json_resource::Load},
    {"magicstone", json_magicstone::Load},
};

// A table added to kDataArrays needs its Clear here too. json_wave appears once although four
// arrays feed it.
void ClearAll() {
    json_language::Clear();
    json_notice::Clear();
    json_artifact::Clear();
    json_artifact_set::Clear();
    json_totem::Clear();
    json_part::Clear();
    json_unit::Clear();
    json_unit_upgrade::Clear();
    json_wave::Clear();
    json_zombie::Clear();
    json_quest::Clear();
    json_enhance::Clear();
    json_shop::Clear();
    json_stat::Clear();
    json_tutorial::Clear();
    json_resource::Clear();
    json_magicstone::Clear();
}

// The dialog code of the array where loading stopped; the log names the sheet and array.
std::string SheetError(std::string_view sheetKey, std::string_view where) {
    engine::LogError(fmt::format("sheet {}: loading stopped at \"{}\"", sheetKey, where));
    return "SHEET_" + std::string(where);
}

bool LoadArray(const SheetDocument& doc, std::string_view name, bool (*load)(SheetArray&),
               std::string& code) {
    SheetArray array(doc, name);
    if (load(array)) return true;
    code = SheetError(doc.sheetKey(), name);
    return false;
}

// Parses one sheet into its tables; on a sheet error answers false with the dialog code in
// `code`, leaving the dialog to the caller.
bool LoadSheet(std::string_view key, std::string_view text, std::string& code) {
    // An unknown key succeeds before its text is parsed, so even malformed text under such a key
    // is no error.
    if (key != kLanguage && key != kData && key != kNotice) return true;
    SheetDocument doc(key, text);
    if (!doc.ok()) {
        engine::LogError(fmt::format("sheet {}: not a JSON object of row arrays ({})", key, doc.error()));
        // No array has been reached yet, so the sheet key stands in for it, as in "SHEET_data".
        code = "SHEET_" + std::string(key);
        return false;
    }
    if (key == kLanguage) return LoadArray(doc, "ui", json_language::Load, code);
    if (key == kNotice) return LoadArray(doc, "notice", json_notice::Load, code);
    for (const auto& array : kDataArrays)
        if (!LoadArray(doc, array.name, array.load, code)) return false;
    return true;
}

}  // namespace

bool ParsingJson(std::string_view key, std::string_view text) {
    std::string code;
    if (LoadSheet(key, text, code)) return true;
    Dialog_system::Show_error(code);
    return false;
}

std::optional<SheetFailure> LoadSheets(const Sheets& sheets) {
    // After a failure the tables keep what loaded before it: if "unit" fails, "artifact" to "part"
    // stay filled and "upgrade" onwards stay empty.
    ClearAll();
    for (const auto& [key, text] : sheets) {
        std::string code;
        // The key is copied, so the failure stays valid after the sheets are gone.
        if (!LoadSheet(key, text, code)) return SheetFailure{key, std::move(code)};
    }
    return std::nullopt;
}

bool ParsingSheets(const Sheets& sheets) {
    std::optional<SheetFailure> failed = LoadSheets(sheets);
    if (failed) Dialog_system::Show_error(failed->code);
    return !failed;
}

std::string strUI(int id) {
    return json_language::strUI(id);
}

}  // namespace qm::json

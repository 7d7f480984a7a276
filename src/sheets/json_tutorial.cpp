/*
 * Loads the tutorial steps as unconverted text rows and answers questions about one step at a
 * time. A caller can walk the chain by passing each next_id result back in until it gets -1.
 */
#include "sheets/json_tutorial.h"

#include "core/tool.h"
#include "sheets/json.h"

namespace qm::json_tutorial {
namespace {

constexpr sheet::Column kColumns[] = {
    {"next", "next"},
    {"tale", "tale"},
    {"label_desc_id", "desc_id"},
};

// Looks a step up without logging, for next_id and isTale, where a missing row is an ordinary
// answer.
const sheet_text_row* Quiet(int id) {
    auto it = data.find(id);
    return it == data.end() ? nullptr : &it->second;
}

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.needsUse = false,
                         .stopOnRepeat = true,
                         .duplicatedLine = "<color=orange>ERROR. duplicated recipe id : "};
    return sheet::LoadRows(rows, data, kColumns, rule, sheet::kAdmitAll, sheet::kNoIndex).ok;
}

int next_id(int id) {
    std::string next = sheet::TextOrEmpty(Quiet(id), "next");
    if (next.empty() || next == "end") return -1;
    return tool::ToInt(next);
}

std::string desc(int id) {
    const sheet_text_row* row = sheet::Find(data, id, "json_tutorial");
    return row ? json::strUI(tool::ToInt(sheet::TextOrEmpty(row, "desc_id"))) : "";
}

bool isTale(int id) {
    tool::tshow("########################################################## Tale : " + std::to_string(id));
    // The pointer keeps an absent cell (null, so false) apart from an empty one (true);
    // TextOrEmpty would merge the two.
    const std::string* tale = sheet::Text(Quiet(id), "tale");
    return tale && tale->empty();
}

void Clear() {
    data.clear();
}

}  // namespace qm::json_tutorial

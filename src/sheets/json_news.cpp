/*
 * Each call finds its row in data afresh and copies a text out of it; reward_type and reward_value
 * split the same cell independently.
 */
#include "sheets/json_news.h"

#include "sheets/SheetTable.h"
#include "sheets/json_language.h"

namespace qm::json_news {

std::string desc(int id) {
    return sheet::TextOrEmpty(sheet::Find(data, id, "json_news"), json_language::CurrentKey());
}

std::string reward_type(int id) {
    std::string cell = sheet::TextOrEmpty(sheet::Find(data, id, "json_news"), "reward");
    if (cell.empty()) return "null";
    // The first underscore cuts: "box_unit_3" gives the type "box" here and the value "unit_3" in
    // reward_value.
    size_t cut = cell.find('_');
    return cut == std::string::npos ? cell : cell.substr(0, cut);
}

std::string reward_value(int id) {
    std::string cell = sheet::TextOrEmpty(sheet::Find(data, id, "json_news"), "reward");
    size_t cut = cell.find('_');
    if (cell.empty() || cut == std::string::npos) return "null";
    return cell.substr(cut + 1);
}

}  // namespace qm::json_news

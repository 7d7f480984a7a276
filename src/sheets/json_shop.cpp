/*
 * Loads shop goods as texts and converts a cell only when an accessor asks for it. Load requires
 * the nine stripped cells in each row it admits, while the accessors decide what an empty one
 * means. Limits come in pairs: isLimit_count and isLimit_day tell whether a limit exists, and
 * limit_count and limit_day read it. No index accompanies the rows, so New and Clear do the same.
 */
#include "sheets/json_shop.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/tool.h"
#include "engine/Log.h"
#include "sheets/json.h"

namespace qm::json_shop {
namespace {

constexpr std::string_view kTable = "json_shop";
// Stored with every space removed; a loaded row must have each of them.
constexpr std::string_view kStripped[] = {
    "cooltime", "price_type", "price_amount", "price_amount_discount", "limit_count", "limit_day",
    "reward",   "reward_1",   "reward_2"};
// The last nine entries take their names from kStripped by position; a name added there is
// required by Load but stored only with an entry here as well.
constexpr sheet::Column kColumns[] = {
    {"category", "category"},
    {"use", "use"},
    {"label_name_id", "name_id"},
    {"label_desc_id", "desc_id"},
    {kStripped[0], kStripped[0], sheet::Read::TextWithoutSpaces},
    {kStripped[1], kStripped[1], sheet::Read::TextWithoutSpaces},
    {kStripped[2], kStripped[2], sheet::Read::TextWithoutSpaces},
    {kStripped[3], kStripped[3], sheet::Read::TextWithoutSpaces},
    {kStripped[4], kStripped[4], sheet::Read::TextWithoutSpaces},
    {kStripped[5], kStripped[5], sheet::Read::TextWithoutSpaces},
    {kStripped[6], kStripped[6], sheet::Read::TextWithoutSpaces},
    {kStripped[7], kStripped[7], sheet::Read::TextWithoutSpaces},
    {kStripped[8], kStripped[8], sheet::Read::TextWithoutSpaces},
};

constexpr sheet::Table<sheet_text_row> kRows{data, kTable};

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.stopOnRepeat = true, .duplicatedLine = ""};
    int stripped[std::size(kStripped)];
    for (size_t k = 0; k < std::size(kStripped); ++k) stripped[k] = rows.Column(kStripped[k]);
    auto admit = [&](size_t i, const SheetRow& row, int) {
        for (size_t k = 0; k < std::size(kStripped); ++k)
            if (!row.Present(stripped[k])) {
                rows.Fault(i, fmt::format("a used row without \"{}\"; loading stops", kStripped[k]));
                return false;
            }
        return true;
    };
    return sheet::LoadTable(rows, data, kColumns, rule, {sheet::LoadReport::Form::Complete, "SHOP"}, admit);
}

std::string name(int id) {
    return kRows.Label(id, "name_id");
}
std::string desc(int id) {
    return kRows.Label(id, "desc_id");
}
std::string category(int id) {
    return kRows.Text(id, "category");
}
std::string price_type(int id) {
    return kRows.Text(id, "price_type");
}
std::string price_amount(int id) {
    return kRows.Text(id, "price_amount");
}
std::string price_amount_discount(int id) {
    return kRows.Text(id, "price_amount_discount");
}
int cooltime(int id) {
    std::string t = kRows.Text(id, "cooltime");
    // The default is one day: 24 * 60 * 60 = 86400.
    return t.empty() ? 86400 : tool::ToInt(t);
}
int limit_count(int id) {
    std::string t = kRows.Text(id, "limit_count");
    // Empty and "0" both give 0; isLimit_count tells them apart, being false for the first and
    // true for the second.
    return t.empty() ? 0 : tool::ToInt(t);
}
bool isLimit_count(int id) {
    return !kRows.Text(id, "limit_count").empty();
}
bool isLimit_day(int id) {
    return !kRows.Text(id, "limit_day").empty();
}
DateTime limit_day(int id) {
    std::string day = kRows.Text(id, "limit_day");
    try {
        // Checked before the time is appended, so the parser gets fourteen characters: "20240131"
        // becomes "20240131000000".
        if (day.size() != 8) throw std::invalid_argument("not eight digits");
        return tool::StrTimeToDateTime(day + "000000");
    } catch (const std::invalid_argument&) {
        // Reached for a wrong length and for an invalid_argument thrown by the parse; other
        // exceptions pass to the caller.
        engine::LogError(fmt::format("json_shop: goods {} have the limit day \"{}\", not yyyyMMdd", id, day));
        return DateTime{};
    }
}
std::vector<std::string> rewards(int id) {
    std::vector<std::string> out;
    // Gaps close up: the cells "", "box_1", "gem_5" give two codes, so a position in the result
    // does not tell the column.
    for (std::string_view key : {"reward", "reward_1", "reward_2"}) {
        std::string code = kRows.Text(id, key);
        if (!code.empty()) out.push_back(std::move(code));
    }
    return out;
}
void New() {
    data.clear();
}
void Clear() {
    data.clear();
}

}  // namespace qm::json_shop

#pragma once

#include <string>

#include "sheets/SheetTable.h"
#include "sheets/json_unit_upgrade.h"
#include "sheets/sheet_row.h"

// The readers the gear tables (artifacts, parts, totems, magic stones, artifact sets) share,
// each bound to one table's rows: a gear table names those it has, e.g.
// `inline constexpr auto name = &json_gear::name<part_rows>;`, and keeps its own functions for
// the columns it reads its own way. A missing row logs an error with the table's name and
// answers 0, "" or -1 for an id.
namespace qm::json_gear {

using Rows = sheet::Table<sheet_row>;

// The text of the text id "name_id".
template <const Rows& T>
std::string name(int id) {
    return T.Label(id, "name_id");
}
// The stat key the gear raises ("stat_type").
template <const Rows& T>
std::string stat_type(int id) {
    return T.Text(id, "stat_type");
}
// "stat_amount" as a sheet float: -1 when empty, 0.15 for the text 15%.
template <const Rows& T>
float stat_amount(int id) {
    return T.SheetFloat(id, "stat_amount");
}
// "rate" when "stat_amount" holds "%", else "amount".
template <const Rows& T>
std::string increase_type(int id) {
    return T.IncreaseType(id, "stat_amount");
}
// "stat_target": "all" or unit ids.
template <const Rows& T>
std::string targets(int id) {
    return T.Text(id, "stat_target");
}
// "level_id_max"; -1 for an empty cell.
template <const Rows& T>
int levelId_max(int id) {
    return T.Int(id, "level_id_max");
}
// The upgrade row id of the pair cell "upgrade_level"; -1 when it cannot be read.
template <const Rows& T>
int upgrade_id_level(int id) {
    return T.PairId(id, "upgrade_level");
}
// The stat key and the amount of the upgrade row a level adds.
template <const Rows& T>
std::string level_reward_type(int id) {
    return json_unit_upgrade::upgrade_key(upgrade_id_level<T>(id));
}
template <const Rows& T>
float level_reward_amount(int id) {
    return json_unit_upgrade::upgrade_amount(upgrade_id_level<T>(id));
}
// The upgrade row id of the pair cell "grade_" + gradeId; -1 when it cannot be read.
template <const Rows& T>
int upgrade_id_grade(int id, int gradeId) {
    return T.PairId(id, sheet::GradeKey(gradeId));
}
// The kind and the second piece (as text) of the pair cell "grade_" + gradeId.
template <const Rows& T>
std::string buff_type(int id, int gradeId) {
    return T.PairKind(id, sheet::GradeKey(gradeId));
}
template <const Rows& T>
std::string buff_amount(int id, int gradeId) {
    return T.PairValue(id, sheet::GradeKey(gradeId));
}

}  // namespace qm::json_gear

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/json_gear.h"
#include "sheets/sheet_row.h"

// The magic-stone table (array "magicstone"). Typed rows: the integers "gacha_level" (draw
// tier) and "name_id" (sheet integers, -1 for an empty cell), the texts "stat_target",
// "attribute" (the life towers' attribute slot: "fire", "ice", "air", "nature", "light" or
// "spirit"; required in every loaded row), "attribute_name_id" (a text id as text),
// "stat_type", "stat_amount", and the pair cells "grade_1..6" whose kind names an upgrade row
// ("upgrade"), a skill ("skill") or a plain stat grade. Accessors need an existing row; a
// miss logs an error and answers 0, "" or -1 for an id.
namespace qm::json_magicstone {

inline SheetRows<sheet_row> data;
// "gacha_level" -> stone ids in load order (an empty cell under -1).
inline tsl::ordered_map<int, std::vector<int>> ids_byGachaLevelId;
// The largest "gacha_level" indexed; 0 before loading.
inline int gacha_level_id_max = 0;
// "attribute" -> stone ids in load order.
inline tsl::ordered_map<std::string, std::vector<int>> ids_byAttributeTypes;
inline const engine::StartValues startValues{data, ids_byGachaLevelId, gacha_level_id_max,
                                             ids_byAttributeTypes};
inline constexpr json_gear::Rows magicstone_rows{data, "json_magicstone"};

// Loads the rows whose "id" and "use" are non-empty; a repeated id is logged and skipped; a
// loaded row without an "attribute" cell is a sheet error.
bool Load(SheetArray& rows);

// The name's text; also writes a debug line with the id.
std::string name(int id);
inline constexpr auto stat_type = &json_gear::stat_type<magicstone_rows>;
inline constexpr auto stat_amount = &json_gear::stat_amount<magicstone_rows>;  // sheet float of "stat_amount"
inline constexpr auto increase_type =
    &json_gear::increase_type<magicstone_rows>;  // "rate" with "%", else "amount"
inline constexpr auto targets = &json_gear::targets<magicstone_rows>;
std::string attribute(int id);
std::string attribute_name(int id);  // text of the whole number of "attribute_name_id"
// The stones of an attribute; an attribute without stones is an error (empty list).
std::vector<int> getIds_byAttributeType(std::string_view attributeType);
int gacha_level(int id);
inline constexpr auto upgrade_id_grade = &json_gear::upgrade_id_grade<magicstone_rows>;
// "upgrade" when the cell "grade_" + gradeId holds "upgrade", else "skill" when it holds
// "skill", else "stat" (also when the row has no such cell).
std::string skill_type(int id, int gradeId);
// -1 for a "stat" grade, else the id of that pair cell.
int skill_id(int id, int gradeId);
// Empties the rows, not the indexes.
void New();

// Empties the table and its indexes (before a full load).
void Clear();

}  // namespace qm::json_magicstone

#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/json_gear.h"
#include "sheets/sheet_row.h"

// The part table (array "part"). Typed rows: the texts "stat_type", "stat_amount" (a rate
// with "%", else an amount), "stat_target", "reward_weight" (the draw tier; empty: never
// drawn), the pair cells "upgrade_level" and "grade_1..6", and the integers "level_id_max" and
// "name_id" (sheet integers, -1 for an empty cell). The draws of new parts read the tiers.
// Accessors need an existing row; a miss logs an error and answers 0, "" or -1 for an id.
namespace qm::json_part {

inline SheetRows<sheet_row> data;
// Draw tier -> part ids in load order; rows with an empty "reward_weight" are in no tier.
inline tsl::ordered_map<int, std::vector<int>> ids_byWeight;
// The largest tier indexed; 0 before loading.
inline int weight_max = 0;
inline const engine::StartValues startValues{data, ids_byWeight, weight_max};
inline constexpr json_gear::Rows part_rows{data, "json_part"};

// Loads the rows whose "id" and "use" are non-empty; a repeated id is logged and skipped.
bool Load(SheetArray& rows);

inline constexpr auto name = &json_gear::name<part_rows>;
inline constexpr auto stat_type = &json_gear::stat_type<part_rows>;
inline constexpr auto stat_amount = &json_gear::stat_amount<part_rows>;      // sheet float of "stat_amount"
inline constexpr auto increase_type = &json_gear::increase_type<part_rows>;  // "rate" with "%", else "amount"
std::string targets(int id);  // "stat_target"; "" for an id below 0
int reward_weight(int id);    // 0 when empty, else its whole number
inline constexpr auto levelId_max = &json_gear::levelId_max<part_rows>;
inline constexpr auto upgrade_id_level = &json_gear::upgrade_id_level<part_rows>;
inline constexpr auto level_reward_type = &json_gear::level_reward_type<part_rows>;
inline constexpr auto level_reward_amount = &json_gear::level_reward_amount<part_rows>;
inline constexpr auto upgrade_id_grade = &json_gear::upgrade_id_grade<part_rows>;
// The first piece of the pair cell "grade_" + gradeId.
inline constexpr auto buff_type = &json_gear::buff_type<part_rows>;
// The second piece of that cell, as text.
inline constexpr auto buff_amount = &json_gear::buff_amount<part_rows>;
// Empties the rows, not the indexes.
void New();

// Empties the table and its indexes (before a full load).
void Clear();

}  // namespace qm::json_part

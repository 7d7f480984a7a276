#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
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

// Loads the rows whose "id" and "use" are non-empty; a repeated id is logged and skipped.
bool Load(SheetArray& rows);

std::string name(int id);
std::string stat_type(int id);
float stat_amount(int id);          // sheet float of "stat_amount"
std::string increase_type(int id);  // "rate" with "%", else "amount"
std::string targets(int id);        // "stat_target"; "" for an id below 0
int reward_weight(int id);          // 0 when empty, else its whole number
int levelId_max(int id);
int upgrade_id_level(int id);
std::string level_reward_type(int id);
float level_reward_amount(int id);
int upgrade_id_grade(int id, int gradeId);
// The first piece of the pair cell "grade_" + gradeId.
std::string buff_type(int id, int gradeId);
// The second piece of that cell, as text.
std::string buff_amount(int id, int gradeId);
// Empties the rows, not the indexes.
void New();

// Empties the table and its indexes (before a full load).
void Clear();

}  // namespace qm::json_part

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The wave table: every stage of the wave-driven map types "general", "infinite", "tiny" and
// "boss", filled from the arrays "wave_general", "wave_infinite", "wave_tiny" and "wave_boss".
// `data` maps the map type to its stages by stage id (ids from 0 without gaps); a map type
// whose array loads no row has no entry. Typed rows: the integers "wave_max",
// "wave_duration", "enemy_min", "enemy_max", "map_id", "start_hp" (-1 for an empty cell) and
// the id-list texts "fixed_enemy_wave", "fixed_enemy", "fixed_enemy_count", "default_enemy"
// and, for "general" only, "default_enemy_first". Accessors need an existing map type and
// stage; a miss logs an error and answers 0, -1 for an id, or an empty list.
namespace qm::json_wave {

inline tsl::ordered_map<std::string, SheetRows<sheet_row>> data;
inline const engine::StartValues startValues{data};

// Loads the rows of one array under `mapType`: rows whose "id" is non-empty; a stage id
// repeated within the map type is logged and skipped.
bool Load(SheetArray& rows, std::string_view mapType);

int wave_max(std::string_view mapType, int stageId);
int duration(std::string_view mapType, int stageId);  // "wave_duration", seconds of game time
int enemy_min(std::string_view mapType, int stageId);
int enemy_max(std::string_view mapType, int stageId);
int map_id(std::string_view mapType, int stageId);
int start_hp(std::string_view mapType, int stageId);
// The id lists, new on each call: the text split at ",", each piece a whole number (an empty
// cell gives [0]); a column the row lacks is an error (empty list).
std::vector<int> fixed_enemy_waves(std::string_view mapType, int stageId);
std::vector<int> fixed_enemies(std::string_view mapType, int stageId);
std::vector<int> fixed_enemy_amounts(std::string_view mapType, int stageId);
std::vector<int> default_enemies(std::string_view mapType, int stageId);
// Only for "general"; any other map type is an error (empty list).
std::vector<int> default_enemies_first(std::string_view mapType, int stageId);
// The largest stage id of the map type; -1 with an error line when it has no entry.
int last_stage_id(std::string_view mapType);

// Empties the table (before a full load).
void Clear();

}  // namespace qm::json_wave

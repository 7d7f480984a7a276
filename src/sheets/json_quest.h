#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The quest table (array "quest"): every daily, weekly, repeat and special quest. Typed rows:
// the integers "progress_max" and "reward_amount" (-1 for an empty cell), the texts "type",
// "reward" (a pair cell such as "resource_3"), "target_value" and "progress_type", and the
// text id "name_id". One id list per progress type lets the progress hooks find their
// quests. Accessors need an existing row; a miss logs an error and answers 0, "", false or -1.
namespace qm::json_quest {

inline SheetRows<sheet_row> data;
// Created empty; nothing fills them.
inline tsl::ordered_map<int, std::string> data_name;
inline tsl::ordered_map<int, std::string> data_desc;

// The quest ids of each progress type, in load order.
inline std::vector<int> ids_kill;                // "kill"
inline std::vector<int> ids_nickname;            // "nickname"
inline std::vector<int> ids_run;                 // "run"
inline std::vector<int> ids_towerUpgrade_level;  // "upgrade_tower_level"
inline std::vector<int> ids_towerUpgrade_grade;  // "upgrade_tower_grade"
inline std::vector<int> ids_clearGeneral;        // "clear_general"
inline std::vector<int> ids_clearTiny;           // "clear_tiny"
inline std::vector<int> ids_clearBoss;           // "clear_boss"
inline std::vector<int> ids_adwatch;             // "adwatch"
inline std::vector<int> ids_purchase;            // "purchase"
inline std::vector<int> ids_clearStage;          // "clear_stage"
inline std::vector<int> ids_openbox_unit;        // "openbox_unit"
inline std::vector<int> ids_openbox_magicstone;  // "openbox_magicstone"
inline std::vector<int> ids_openbox_part;        // "openbox_part"
inline const engine::StartValues startValues{data,
                                             data_name,
                                             data_desc,
                                             ids_kill,
                                             ids_nickname,
                                             ids_run,
                                             ids_towerUpgrade_level,
                                             ids_towerUpgrade_grade,
                                             ids_clearGeneral,
                                             ids_clearTiny,
                                             ids_clearBoss,
                                             ids_adwatch,
                                             ids_purchase,
                                             ids_clearStage,
                                             ids_openbox_unit,
                                             ids_openbox_magicstone,
                                             ids_openbox_part};

// The fourteen progress types with their lists, in the order they are matched.
struct ProgressList {
    std::string_view progressType;
    std::vector<int>* ids;
};
const std::vector<ProgressList>& progressLists();

// Loads the rows whose "use" is non-empty (id: the whole number of "id", 0 when absent); a
// repeated id is logged and skipped.
bool Load(SheetArray& rows);

// A new list of every quest id, in load order.
std::vector<int> ids();
std::string name(int id);
std::string type(int id);
bool isRepeat(int id);  // type "repeat"
int progress_max(int id);
std::string progress_type(int id);
// -1 when "target_value" is empty, else its whole number (0 for a row without the column).
int target_value(int id);
// The first piece of "reward" when it holds "_", else the whole text.
std::string reward_type(int id);
// The second piece of "reward" as a whole number when it holds "_", else -1.
int reward_id(int id);
int reward_amount(int id);
// Empties the rows, not the lists.
void New();

// Empties the table and its lists (before a full load).
void Clear();

}  // namespace qm::json_quest

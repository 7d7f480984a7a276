#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "core/DateTime.h"
#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The shop table (array "shop"): the goods of the in-game shop. Text rows: "category",
// "use", the nine cells "cooltime", "price_type", "price_amount", "price_amount_discount",
// "limit_count", "limit_day" ("yyyyMMdd"), "reward", "reward_1", "reward_2" with every space
// removed (each required in a loaded row), and the text ids "name_id", "desc_id" as texts.
// Accessors need an existing row; a miss logs an error and answers 0, "", false or no item.
namespace qm::json_shop {

inline SheetRows<sheet_text_row> data;
// Created empty; nothing fills them.
inline tsl::ordered_map<int, std::string> data_name;
inline tsl::ordered_map<int, std::string> data_desc;
inline const engine::StartValues startValues{data, data_name, data_desc};

// Loads the rows whose "id" and "use" are non-empty; a repeated id or a missing one of the
// nine cells is a sheet error.
bool Load(SheetArray& rows);

std::string name(int id);
std::string desc(int id);
std::string category(int id);
std::string price_type(int id);
std::string price_amount(int id);
std::string price_amount_discount(int id);
int cooltime(int id);     // seconds; 86400 when empty
int limit_count(int id);  // 0 when empty
bool isLimit_count(int id);
bool isLimit_day(int id);
// Midnight at the start of the "limit_day" date; the epoch, with an error line, for a cell
// that is not eight digits of a date (asked only when isLimit_day).
DateTime limit_day(int id);
// The non-empty reward codes of "reward", "reward_1", "reward_2", in this order.
std::vector<std::string> rewards(int id);
// Empties the rows.
void New();

// Empties the table (before a full load).
void Clear();

}  // namespace qm::json_shop

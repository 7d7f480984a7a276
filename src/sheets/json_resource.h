#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/Statics.h"
#include "sheets/SheetTable.h"
#include "sheets/sheet_row.h"

// The resource table (array "resource"): currencies, materials, boxes and other countable
// items with their fusion recipes. Typed rows: the integers "id", "fusion_price",
// "result_amount" (-1 for an empty cell), the texts "fusion_result" (the resource key a fusion
// yields), "type", "key" (the resource key, unique over the table), "reward_item_id",
// "reward_type", and the text ids "name_id", "desc_id". The keys "diamond", "gem" and
// "stone_energy" have the ids 0, 1 and 2. Accessors need an existing row; a miss logs an
// error and answers 0, "", false or -1 for an id.
namespace qm::json_resource {

inline SheetRows<sheet_row> data;
// Resource key -> id, in load order.
inline tsl::ordered_map<std::string, int> ids_byKey;
// The ids whose "type" is exactly "material", "box", "item" or "resource", in load order.
inline std::vector<int> material_ids;
inline std::vector<int> box_ids;
inline std::vector<int> item_ids;
inline std::vector<int> resource_ids;
// The ids whose "key" contains "powder", in load order.
inline std::vector<int> powder_ids;
inline const engine::StartValues startValues{data,     ids_byKey,    material_ids, box_ids,
                                             item_ids, resource_ids, powder_ids};

// Loads the rows whose "id" and "use" are non-empty; a repeated id is logged and skipped; a
// row without a "key" cell or with the key of an earlier row is a sheet error.
bool Load(SheetArray& rows);

std::string name(int id);
std::string desc(int id);
// The id of a resource key; -1 with an error line for a key not in the table.
int id(std::string_view key);
std::string key(int id);
std::string type(int id);
std::string reward_type(int id);
bool isAbleToFusion(int id);  // "fusion_result" non-empty
std::string fusion_result(int id);
int fusion_price(int id);
int result_amount(int id);
// New lists of keys in load order: every key, and the keys of the item, material and box ids.
std::vector<std::string> resource_keys_all();
std::vector<std::string> item_keys();
std::vector<std::string> material_keys();
std::vector<std::string> box_keys();
// Empties the rows.
void New();

// Empties the table and its indexes (before a full load).
void Clear();

}  // namespace qm::json_resource

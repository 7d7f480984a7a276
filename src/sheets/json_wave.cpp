#include "sheets/json_wave.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/tool.h"
#include "engine/Log.h"

namespace qm::json_wave {
namespace {

using sheet::Read;
// The second name is the stored key: "fixed_wave" is kept as "fixed_enemy_wave" and "fixed_count"
// as "fixed_enemy_count". kGeneralColumns copies these entries by index, so a column added here
// has to be added there too.
constexpr sheet::Column kColumns[] = {
    {"wave_max", "wave_max", Read::SheetInt},
    {"wave_duration", "wave_duration", Read::SheetInt},
    {"enemy_min", "enemy_min", Read::SheetInt},
    {"enemy_max", "enemy_max", Read::SheetInt},
    {"map_id", "map_id", Read::SheetInt},
    {"start_hp", "start_hp", Read::SheetInt},
    {"fixed_wave", "fixed_enemy_wave", Read::Text},
    {"fixed_enemy", "fixed_enemy", Read::Text},
    {"fixed_count", "fixed_enemy_count", Read::Text},
    {"default_enemy", "default_enemy", Read::Text},
};
// The general map type also keeps the enemies of its first wave.
constexpr sheet::Column kGeneralColumns[] = {
    kColumns[0],
    kColumns[1],
    kColumns[2],
    kColumns[3],
    kColumns[4],
    kColumns[5],
    kColumns[6],
    kColumns[7],
    kColumns[8],
    kColumns[9],
    {"default_enemy_first", "default_enemy_first", Read::Text},
};

// Puts the map type into the table's name, for example "json_wave[tiny]", so that a log line tells
// which of the inner tables it concerns.
std::string TableName(std::string_view mapType) {
    return fmt::format("json_wave[{}]", mapType);
}

// Uses find rather than operator[], so asking for an unknown map type does not create an empty
// entry for it.
const sheet_row* Row(std::string_view mapType, int stageId) {
    auto it = data.find(std::string(mapType));
    if (it == data.end()) {
        engine::LogError(fmt::format("json_wave: no map type \"{}\"", mapType));
        return nullptr;
    }
    return sheet::Find(it->second, stageId, TableName(mapType));
}

int I(std::string_view mapType, int stageId, std::string_view key) {
    return sheet::Int(Row(mapType, stageId), key, TableName(mapType));
}

std::vector<int> List(std::string_view mapType, int stageId, std::string_view key) {
    const sheet_row* row = Row(mapType, stageId);
    // Row has already logged the miss, so nothing more is written here.
    if (!row) return {};
    const std::string* cell = sheet::Text(row, key);
    // An absent cell is an error, unlike an empty one, which goes on to IdList. A cell "3,5,9"
    // gives [3, 5, 9].
    if (!cell) {
        engine::LogError(fmt::format("{}: stage {} has no \"{}\"", TableName(mapType), stageId, key));
        return {};
    }
    return sheet::IdList(*cell);
}

}  // namespace

bool Load(SheetArray& rows, std::string_view mapType) {
    // The entry is made first because LoadRows writes straight into it. `added` remembers whether
    // this call created it, which decides below whether it may be removed again.
    auto [entry, added] = data.try_emplace(std::string(mapType));
    // The span only points at the chosen array; both arrays are namespace constants, so it stays
    // valid throughout the load.
    std::span<const sheet::Column> columns = kColumns;
    if (mapType == "general") columns = kGeneralColumns;
    sheet::LoadRule rule{.needsUse = false, .duplicatedLine = sheet::kDuplicated};
    sheet::LoadResult r =
        sheet::LoadRows(rows, entry.value(), columns, rule, sheet::kAdmitAll, sheet::kNoIndex);
    // Removes an entry that this call created but left without rows, so that lookups of the map
    // type report it as unknown. `entry` must not be used after this.
    if (added && entry->second.empty()) data.erase(std::string(mapType));
    std::string type = tool::ToUpper(mapType);
    sheet::Report(!data.empty(), "! json WAVE. " + type + " COMPLETE",
                  "<color=orange>:: error. json WAVE. " + type + "</color>");
    return r.ok;
}

int wave_max(std::string_view mapType, int stageId) {
    return I(mapType, stageId, "wave_max");
}
int duration(std::string_view mapType, int stageId) {
    return I(mapType, stageId, "wave_duration");
}
int enemy_min(std::string_view mapType, int stageId) {
    return I(mapType, stageId, "enemy_min");
}
int enemy_max(std::string_view mapType, int stageId) {
    return I(mapType, stageId, "enemy_max");
}
int map_id(std::string_view mapType, int stageId) {
    return I(mapType, stageId, "map_id");
}
int start_hp(std::string_view mapType, int stageId) {
    return I(mapType, stageId, "start_hp");
}
std::vector<int> fixed_enemy_waves(std::string_view mapType, int stageId) {
    return List(mapType, stageId, "fixed_enemy_wave");
}
std::vector<int> fixed_enemies(std::string_view mapType, int stageId) {
    return List(mapType, stageId, "fixed_enemy");
}
std::vector<int> fixed_enemy_amounts(std::string_view mapType, int stageId) {
    return List(mapType, stageId, "fixed_enemy_count");
}
std::vector<int> default_enemies(std::string_view mapType, int stageId) {
    return List(mapType, stageId, "default_enemy");
}
std::vector<int> default_enemies_first(std::string_view mapType, int stageId) {
    // Other map types are loaded without this column, so they are turned away before a row is
    // looked up, with a message that names the cause.
    if (mapType != "general") {
        engine::LogError(
            fmt::format("json_wave.default_enemies_first: only \"general\" keeps it, not \"{}\"", mapType));
        return {};
    }
    return List(mapType, stageId, "default_enemy_first");
}

int last_stage_id(std::string_view mapType) {
    auto it = data.find(std::string(mapType));
    // The empty check also protects the begin() below, which needs at least one row.
    if (it == data.end() || it->second.empty()) {
        engine::LogError(fmt::format("json_wave.last_stage_id: no map type \"{}\"", mapType));
        return -1;
    }
    // The rows are in load order, not sorted by id, so each one is compared: ids loaded as 0, 2, 1
    // give 2, where taking the last row would give 1.
    int last = it->second.begin()->first;
    for (const auto& [id, row] : it->second) last = std::max(last, id);
    return last;
}

void Clear() {
    data.clear();
}

}  // namespace qm::json_wave

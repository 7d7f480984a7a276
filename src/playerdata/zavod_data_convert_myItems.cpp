/*
 * Swaps the long keys of item records for two-letter codes in save JSON and back, with both
 * directions derived from the one list KEYS_SAVE.
 */
#include "playerdata/zavod_data_convert_myItems.h"

#include "playerdata/KeyCodes.h"

namespace qm::zavod_data_convert_myItems {

// Codes must stay unique, so that each leads back to one key. A matching value is swapped too:
// {"stat_type":"atk"} becomes {"ST":"AT"}, and loading restores both.
const std::vector<std::pair<std::string_view, std::string_view>> KEYS_SAVE = {
    {"hp", "HP"},
    {"atk", "AT"},
    {"cool_atk", "CA"},
    {"range", "RG"},
    {"move_speed", "MS"},
    {"critical_rate", "CR"},
    {"splash_radius", "SR"},
    {"bullet_speed", "BS"},
    {"enemy_slow_amount", "ES"},
    {"reduce_enemy_hp", "EH"},
    {"reduce_enemy_speed", "EP"},
    {"stun", "SU"},
    {"produce_life", "PL"},
    {"produce_gem", "PG"},
    {"type", "TY"},
    {"grade_id", "GI"},
    {"level_id", "LI"},
    {"bullet_count", "BC"},
    {"stat_type", "ST"},
    {"stat_amount", "SA"},
    {"level_reward_type", "RT"},
    {"level_reward_amount", "RA"},
    {"part_count", "PC"},
    {"equipped", "EQ"},
};
// Must stay below KEYS_SAVE, because these globals are initialised in the order they are written.
const std::vector<std::pair<std::string_view, std::string_view>> KEYS_LOAD = KeyCodes::Inverse(KEYS_SAVE);

const KeyCodes::Table& SaveTable() {
    static const KeyCodes::Table table(KEYS_SAVE);
    return table;
}

std::string Chg_toSave(std::string_view raw) {
    return SaveTable().Replace(raw);
}

std::string Chg_toLoad(std::string_view raw) {
    static const KeyCodes::Table table(KEYS_LOAD);
    return table.Replace(raw);
}

}  // namespace qm::zavod_data_convert_myItems

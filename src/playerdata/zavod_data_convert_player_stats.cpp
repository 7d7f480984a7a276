/*
 * Swaps the long keys of the statistics JSON for two-letter codes and back, each direction with a
 * table built at its first use.
 */
#include "playerdata/zavod_data_convert_player_stats.h"

#include "playerdata/KeyCodes.h"

namespace qm::zavod_data_convert_player_stats {

// A code must stay unique within this list, since loading turns it back into one key:
// {"level_id":7} is saved as {"LI":7} and read back from that.
const std::vector<std::pair<std::string_view, std::string_view>> KEYS_SAVE = {
    {"level_id", "LI"},
    {"exp", "EX"},
    {"selected_map_general_stage_id", "GS"},
    {"selected_map_tiny_stage_id", "TS"},
    {"selected_map_boss_stage_id", "BS"},
    {"selected_map_hell_stage_id", "HS"},
    {"selected_unit_deck_id", "UD"},
    {"selected_artifact_deck_id", "AD"},
    {"selected_totem_deck_id", "TD"},
    {"base_deco_id", "DC"},
    {"install_date_estimated", "DE"},
    {"is_used_my_referralcode", "RC"},
    {"map_general", "MG"},
    {"map_tiny", "MT"},
    {"map_boss", "MB"},
    {"map_rank", "MR"},
    {"map_hell", "MH"},
    {"map_infinite", "MI"},
    {"is_show_offscreen_indicator", "OI"},
    {"is_back_to_base", "BB"},
    {"is_selection_multi", "SM"},
    {"is_move_short_touch", "ST"},
    {"purchased_count", "PC"},
    {"is_received_referral_reward", "RR"},
};
// Inverse reads KEYS_SAVE while the globals are being set up, so this definition has to come after
// it.
const std::vector<std::pair<std::string_view, std::string_view>> KEYS_LOAD = KeyCodes::Inverse(KEYS_SAVE);

std::string Chg_toSave(std::string_view raw) {
    static const KeyCodes::Table table(KEYS_SAVE);
    return table.Replace(raw);
}

std::string Chg_toLoad(std::string_view raw) {
    static const KeyCodes::Table table(KEYS_LOAD);
    return table.Replace(raw);
}

}  // namespace qm::zavod_data_convert_player_stats

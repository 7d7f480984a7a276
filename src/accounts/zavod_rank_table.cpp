/*
 * Turns one constant list of boards into three maps, one for each build flavour, and chooses the
 * map that fits the running build. The maps are built once and keep the order of the list, so
 * moving a row changes the order in which records are removed.
 */
#include "accounts/zavod_rank_table.h"

#include "core/configs.h"
#include "engine/device/Device.h"

namespace qm::zavod_rank_table {
namespace {

// One board and its table code in each flavour (settings of the backend project).
struct Board {
    // Must be unique in the list, since Build keeps the first of two equal keys.
    const char* key;
    const char* test;
    const char* partner;
    const char* live;  // nullptr in a column: that flavour has no such board
};

// The eleven boards of every flavour, then the five of the live flavour alone.
constexpr Board kBoards[] = {
    {"zavod_call", "T_ZAVOD_CALL", "P_ZAVOD_CALL", "L_ZAVOD_CALL"},
    {"COUNT_PURCHASE", "T_COUNT_PURCHASE", "P_COUNT_PURCHASE", "L_COUNT_PURCHASE"},
    {"COUNT_BATTLE", "T_COUNT_BATTLE", "P_COUNT_BATTLE", "L_COUNT_BATTLE"},
    {"sink_gem", "T_SINK_GEM", "P_SINK_GEM", "L_SINK_GEM"},
    {"sink_diamond", "T_SINK_DIAMOND", "P_SINK_DIAMOND", "L_SINK_DIAMOND"},
    {"count_openbox", "T_COUNT_OPENBOX", "P_COUNT_OPENBOX", "L_COUNT_OPENBOX"},
    {"map_general", "T_MAP_GENERAL", "P_MAP_GENERAL", "L_MAP_GENERAL"},
    {"map_tiny", "T_MAP_TINY", "P_MAP_TINY", "L_MAP_TINY"},
    {"map_boss", "T_MAP_BOSS", "P_MAP_BOSS", "L_MAP_BOSS"},
    {"map_infinite", "T_MAP_INFINITE", "P_MAP_INFINITE", "L_MAP_INFINITE"},
    {"COUNT_WATCH_AD", "T_COUNT_WATCH_AD", "P_COUNT_WATCH_AD", "L_COUNT_WATCH_AD"},
    {"source_diamond", nullptr, nullptr, "L_SOURCE_DIAMOND"},
    {"source_gem", nullptr, nullptr, "L_SOURCE_GEM"},
    {"source_box", nullptr, nullptr, "L_SOURCE_BOX"},
    {"source_item", nullptr, nullptr, "L_SOURCE_ITEM"},
    {"source_material", nullptr, nullptr, "L_SOURCE_MATERIAL"},
};

// Gives 11 entries for the test and partner flavours and 16 for the live one.
tsl::ordered_map<std::string, std::string> Build(Flavour f) {
    tsl::ordered_map<std::string, std::string> out;
    for (const Board& b : kBoards) {
        const char* code = f == Flavour::Test ? b.test : f == Flavour::Partner ? b.partner : b.live;
        // A null code must be skipped, because a std::string cannot be made from a null pointer.
        if (code) out.emplace(b.key, code);
    }
    return out;
}

}  // namespace

// Makes the same tests in the same order as the mailbox's tableCode; if they differed, one build
// would mix the data of two flavours.
Flavour flavour() {
    if (!config_system::isLive()) return Flavour::Test;
    if (engine::Device::ApplicationId().find("tessaly") != std::string::npos) return Flavour::Partner;
    return Flavour::Live;
}

// The first call builds all three maps. They then last until the program ends, so the returned
// references stay valid.
const tsl::ordered_map<std::string, std::string>& codes(Flavour f) {
    static const tsl::ordered_map<std::string, std::string> test = Build(Flavour::Test);
    static const tsl::ordered_map<std::string, std::string> partner = Build(Flavour::Partner);
    static const tsl::ordered_map<std::string, std::string> live = Build(Flavour::Live);
    return f == Flavour::Test ? test : f == Flavour::Partner ? partner : live;
}

const tsl::ordered_map<std::string, std::string>& codes() {
    return codes(flavour());
}

}  // namespace qm::zavod_rank_table

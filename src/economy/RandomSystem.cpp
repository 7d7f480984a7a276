/*
 * Rolls grades and picks ids for new items, and builds the resource records for dismantled ones. A
 * grade roll walks a running sum over a chance list. An id draw first gathers its candidates from
 * the sheets and the player's data, then hands them to Pick. The pools are rebuilt on each call,
 * so a draw sees the items owned and the account level of that moment.
 */
#include "economy/RandomSystem.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "core/configs.h"
#include "engine/Random.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "playerdata/userData_stats.h"
#include "sheets/json_artifact.h"
#include "sheets/json_magicstone.h"
#include "sheets/json_part.h"
#include "sheets/json_resource.h"
#include "sheets/json_unit.h"

namespace qm::RandomSystem {
namespace {

// The grades a chance list names before the top one, which takes the remainder.
constexpr int kDrawnGrades = 6;
constexpr int kTopGrade = 6;

engine::Random& Rng() {
    return engine::Random::Game();
}

// An id that stands twice in the pool has twice the chance. The draw relies on Range leaving out
// its upper bound, since size() itself would index past the end.
int Pick(const std::vector<int>& pool, const char* what) {
    if (pool.empty()) throw std::logic_error(fmt::format("no {} to draw from", what));
    return pool[static_cast<size_t>(Rng().Range(0, static_cast<int>(pool.size())))];
}

// Takes one id of `from` uniformly, removing it.
int Take(std::vector<int>& from) {
    // `from` must hold at least one id; both callers test that before the call.
    auto at = from.begin() + Rng().Range(0, static_cast<int>(from.size()));
    int id = *at;
    from.erase(at);
    return id;
}

std::vector<int> Without(const std::vector<int>& all, const std::vector<int>& owned) {
    std::vector<int> rest;
    for (int id : all)
        if (std::find(owned.begin(), owned.end(), id) == owned.end()) rest.push_back(id);
    return rest;
}

// Tiers 0 up to the smaller of the largest tier and a quarter of the account level.
int TieredPick(const tsl::ordered_map<int, std::vector<int>>& tiers, int tierMax, const char* what) {
    // Whole-number division: level 11 gives 2, so tiers 0, 1 and 2 are open, and levels below 4
    // have tier 0 alone.
    int limit = std::min(tierMax, userData::level_id() / 4);
    std::vector<int> pool;
    for (int k = 0; k <= limit && k < static_cast<int>(tiers.size()); ++k) {
        auto it = tiers.find(k);
        if (it != tiers.end()) pool.insert(pool.end(), it->second.begin(), it->second.end());
    }
    return Pick(pool, what);
}

// Stores the amount and the id as plain ints, the form that Rewards::Grantable asks for.
Dict ResourceRecord(const char* key, int amount) {
    Dict r;
    r["item_type"] = "resource";
    r["amount"] = amount;
    r["item_id"] = json_resource::id(key);
    return r;
}

}  // namespace

int Get_newGradeId(const std::string& type) {
    auto list = config_chances::values().find(type);
    if (list == config_chances::values().end())
        throw std::out_of_range(fmt::format("no chance list \"{}\"", type));
    float v = Rng().Range(0.0f, 1.0f);
    float sum = 0;
    for (int g = 0; g < kDrawnGrades; ++g) {
        // With chances 0.5, 0.3, 0.1 and a roll of 0.75, the sum is 0.5, then 0.8, so grade 1 is
        // returned.
        sum += list->second.at(static_cast<size_t>(g));
        // The strict comparison keeps a grade of chance 0 from being drawn: it leaves the sum
        // where the test before it failed.
        if (v < sum) return g;
    }
    return kTopGrade;
}

int newGradeId_default() {
    return Get_newGradeId("default");
}
int newGradeId_unit() {
    return Get_newGradeId("box_unit");
}
int newGradeId_part() {
    return Get_newGradeId("box_part");
}
int newGradeId_part_special() {
    return Get_newGradeId("box_part_special");
}
int newGradeId_magicstone() {
    return Get_newGradeId("box_magicstone");
}
int newGradeId_magicstone_special() {
    return Get_newGradeId("box_magicstone_special");
}
int newGradeId_artifact() {
    return Get_newGradeId("default");
}

int newItemId_unit() {
    std::vector<int> pool = userData::Get_towerIdsAll_inMyItems();
    std::vector<int> fresh = Without(json_unit::ids_unit, pool);
    // Take removes what it returns, so the two newcomers differ. With 3 distinct owned units and
    // enough unowned ones the pool is 5 ids, and a new unit comes up 2 times in 5.
    for (int i = 0; i < 2 && !fresh.empty(); ++i) pool.push_back(Take(fresh));
    return Pick(pool, "unit");
}

int newItemId_lifetower() {
    std::vector<int> pool = userData::Get_myLifetowerIdsAll();
    std::vector<int> fresh = Without(json_unit::ids_lifetower, pool);
    if (!fresh.empty()) pool.push_back(Take(fresh));
    return Pick(pool, "life tower");
}

int newItemId_part() {
    return TieredPick(json_part::ids_byWeight, json_part::weight_max, "part");
}

int newItemId_magicstone() {
    return TieredPick(json_magicstone::ids_byGachaLevelId, json_magicstone::gacha_level_id_max,
                      "magic stone");
}

int newItemId_artifact() {
    std::vector<int> all;
    for (const auto& [id, row] : json_artifact::data) all.push_back(id);
    return Pick(all, "artifact");
}

std::string Get_powder_general() {
    // The roll runs over 0 to 100: 33 parts bone, 33 parts wood and the remaining 34 metal.
    float r = 100 * Rng().Range(0.0f, 1.0f);
    if (r < 33) return "powder_bone";
    if (r < 66) return "powder_wood";
    return "powder_metal";
}

Dict Get_stone_byGrade(int grade_id) {
    switch (grade_id) {
        case 3:
            return ResourceRecord("stone_unique", config_reward::gradestone_unique_byDismantle);
        case 4:
            return ResourceRecord("stone_unique", config_reward::gradestone_epic_byDismantle);
        case 5:
            return ResourceRecord("stone_unique", config_reward::gradestone_legend_byDismantle);
        case 6:
            return ResourceRecord("stone_unique", config_reward::gradestone_mythic_byDismantle);
        default:
            break;
    }
    // Reached for grades below 3 and above 6, whose amount comes from a function of the grade
    // instead of a constant of its own.
    int amount = config_reward::Get_amount_levelstone_byDismantleGradeId(grade_id);
    return ResourceRecord(grade_id < 3 ? "stone_spirit" : "stone_unique", amount);
}

}  // namespace qm::RandomSystem

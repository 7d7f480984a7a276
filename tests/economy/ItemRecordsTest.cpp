// New item stat records: the key order and value kind of every category, the rolls and their
// bounds, the part slots of a new unit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "playerdata/ItemManager_generator.h"
#include "sheets/json.h"
#include "sheets/json_unit.h"
#include "support/GameSheets.h"

using namespace qm;
using Kind = Value::Kind;

namespace {

// The tests read and overwrite the global sheet tables, so the sheets are parsed again before each
// test. A cell changed by one test must not be relied on in the next.
class ItemRecords : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
        // With a fixed seed the rolls repeat from run to run, so a failed bound can be reproduced.
        engine::Random::Game().Seed(20250116);
    }
};

// Reduces a record to its keys and value kinds in iteration order. Comparing two shapes therefore
// catches a missing, extra, moved or wrongly typed key at once, while the rolled values play no
// part.
std::vector<std::pair<std::string, Kind>> Shape(const userData::ItemStats& s) {
    std::vector<std::pair<std::string, Kind>> shape;
    for (const auto& [key, value] : s) shape.emplace_back(key, value.kind());
    return shape;
}

constexpr Kind I = Kind::Int;
constexpr Kind F = Kind::Float;
constexpr Kind T = Kind::String;

const std::vector<std::pair<std::string, Kind>> kUnitHead = {
    {"type", T},         {"id", I},           {"grade_id", I},
    {"level_id", I},     {"bullet_count", I}, {"atk_double_chance", F},
    {"level_id_max", I}, {"part_count", I},   {"bullet_speed", F},
    {"part_slot_0", I},  {"part_slot_1", I},  {"part_slot_2", I},
    {"part_slot_3", I},  {"part_slot_4", I}};
// Unlike the unit head, this one has no atk_double_chance, part_count or part slots. The stats
// that follow are the same list for both.
const std::vector<std::pair<std::string, Kind>> kLifetowerHead = {
    {"type", T},         {"id", I},           {"grade_id", I},    {"level_id", I},
    {"bullet_count", I}, {"level_id_max", I}, {"bullet_speed", F}};
const std::vector<std::pair<std::string, Kind>> kTowerStats = {
    {"hp", F},    {"atk", F},          {"critical_rate", F}, {"cool_atk", F},
    {"range", F}, {"move_speed", F},   {"splash_radius", F}, {"enemy_slow_amount", F},
    {"stun", F},  {"produce_life", F}, {"produce_gem", F}};

// The first list is taken by value, so the shared constants stay unchanged when they are extended.
// The bounce key goes after the stats, as the very last one.
std::vector<std::pair<std::string, Kind>> Join(std::vector<std::pair<std::string, Kind>> a,
                                               const std::vector<std::pair<std::string, Kind>>& b,
                                               bool bounce = false) {
    a.insert(a.end(), b.begin(), b.end());
    if (bounce) a.emplace_back("bounce_chance", F);
    return a;
}

TEST_F(ItemRecords, EveryCategoryHasItsKeysInOrderWithTheirKinds) {
    // The two lists differ only in the kind of buff_id: parts keep it as a string, magic stones as
    // an int. The loop appends buff_type_1, buff_id_1 and so on up to buff_id_4, so type and id
    // alternate.
    std::vector<std::pair<std::string, Kind>> buffsText, buffsInt;
    for (int g = 1; g <= 4; ++g) {
        buffsText.insert(buffsText.end(),
                         {{"buff_type_" + std::to_string(g), T}, {"buff_id_" + std::to_string(g), T}});
        buffsInt.insert(buffsInt.end(),
                        {{"buff_type_" + std::to_string(g), T}, {"buff_id_" + std::to_string(g), I}});
    }
    struct Case {
        const char* name;
        // The builder is stored as a function and called in the loop below, so each record is
        // built right where its shape is compared. Note that parts carry stat_type and stat_amount
        // before the buffs, magic stones after them.
        std::function<userData::ItemStats()> build;
        std::vector<std::pair<std::string, Kind>> shape;
    } cases[] = {
        {"unit", [] { return ItemManager_generator::get_unit_stats(0, 2); }, Join(kUnitHead, kTowerStats)},
        {"unit with bounce", [] { return ItemManager_generator::new_unit_stats_fixedUnitIdGradeId(9, 0); },
         Join(kUnitHead, kTowerStats, true)},
        {"life tower", [] { return ItemManager_generator::get_lifetower_stats(100, 1); },
         Join(kLifetowerHead, kTowerStats)},
        {"artifact",
         [] { return ItemManager_generator::get_artifact_stats(1, 3); },
         {{"type", T}, {"id", I}, {"grade_id", I}, {"level_id", I}, {"stat_type", T}, {"stat_amount", F}}},
        {"part", [] { return ItemManager_generator::get_part_stats(1, 4); },
         Join({{"type", T},
               {"id", I},
               {"grade_id", I},
               {"level_id", I},
               {"bullet_count", I},
               {"stat_type", T},
               {"stat_amount", F},
               {"level_id_max", I},
               {"level_reward_type", T},
               {"level_reward_amount", F}},
              buffsText)},
        {"magic stone", [] { return ItemManager_generator::get_magicstone_stats(1, 5); },
         Join(Join({{"grade_id", I}, {"type", T}, {"stone_id", I}, {"id", I}, {"bullet_count", I}}, buffsInt),
              {{"stat_type", T}, {"stat_amount", F}})},
    };
    for (const auto& c : cases) EXPECT_EQ(Shape(c.build()), c.shape) << c.name;
}

TEST_F(ItemRecords, IdentityAndStartingValuesComeFromTheArgumentsAndTheSheet) {
    userData::ItemStats unit = ItemManager_generator::get_unit_stats(0, 2);
    EXPECT_EQ(unit.at("type").AsString(), "unit");
    EXPECT_EQ(unit.at("id").AsInt(), 0);
    EXPECT_EQ(unit.at("grade_id").AsInt(), 2);
    EXPECT_EQ(unit.at("level_id").AsInt(), 0);
    EXPECT_EQ(unit.at("bullet_count").AsInt(), 1);
    EXPECT_EQ(unit.at("part_count").AsInt(), json_unit::part_slot_count(0));
    // The five slot keys are checked without regard to part_count; a new unit holds -1 in each of
    // them.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(unit.at("part_slot_" + std::to_string(n)), Value(-1)) << n;
    // An exact match with the sheet is possible because cool_atk is not rolled, unlike hp, atk or
    // range below.
    EXPECT_EQ(unit.at("cool_atk").AsFloat(), json_unit::cool_atk(0));

    // Stone 1 and part 1 both start with the buff "upgrade" 40, but the stone answers it through
    // AsInt and the part through AsString. Code that reads buffs must know which of the two it
    // holds.
    userData::ItemStats stone = ItemManager_generator::get_magicstone_stats(1, 0);
    EXPECT_EQ(stone.at("stone_id").AsInt(), 1);
    EXPECT_EQ(stone.at("buff_type_1").AsString(), "upgrade");
    EXPECT_EQ(stone.at("buff_id_1").AsInt(), 40);
    userData::ItemStats part = ItemManager_generator::get_part_stats(1, 0);
    EXPECT_EQ(part.at("buff_type_1").AsString(), "upgrade");
    EXPECT_EQ(part.at("buff_id_1").AsString(), "40");
}

// Each case writes one sheet cell, builds the unit 400 times and checks that the value stays
// inside its bounds and also reaches both ends of them.
TEST_F(ItemRecords, RolledStatsStayWithinTheirBounds) {
    // Sheet cells of unit 0 (or unit 28, whose range is never rolled) set for each case.
    struct Case {
        int unitId;
        const char* cell;
        float sheet;
        // Both bounds are inclusive. A roll runs from 80 % of the cell up to the cell itself, so
        // 100 gives 80 to 100 and 3.5 gives 2.8 to 3.5. Results under 0.1 are lifted to 0.1, which
        // is why cells of 0.05 and -1 give exactly 0.1. The range of unit 28 is copied as it
        // stands, even when it is -1, while its hp is still rolled.
        float lo, hi;
    } cases[] = {
        {0, "hp", 100, 80, 100},   {0, "hp", -1, 0.1f, 0.1f},      {0, "atk", 0.05f, 0.1f, 0.1f},
        {0, "atk", 50, 40, 50},    {0, "range", 3.5f, 2.8f, 3.5f}, {28, "range", 3.5f, 3.5f, 3.5f},
        {28, "range", -1, -1, -1}, {28, "hp", 100, 80, 100},
    };
    for (const auto& c : cases) {
        // The value is written as a float because the builder rejects a cell of another kind. It
        // stays in the table for the later cases, which is harmless here as each case reads only
        // the cell it has just set.
        json_unit::data[c.unitId][c.cell] = c.sheet;
        bool sawLow = false, sawHigh = false;
        for (int i = 0; i < 400; ++i) {
            float v = ItemManager_generator::get_unit_stats(c.unitId, 0).at(c.cell).AsFloat();
            ASSERT_GE(v, c.lo) << c.unitId << " " << c.cell << " " << c.sheet;
            ASSERT_LE(v, c.hi) << c.unitId << " " << c.cell << " " << c.sheet;
            // A value counts as low in the bottom fifth of the range and as high in the top fifth:
            // for 80 to 100 that means below 84 and above 96. The 1e-6 lets a fixed value, where
            // lo equals hi, count as both.
            sawLow |= v < c.lo + (c.hi - c.lo) * 0.2f + 1e-6f;
            sawHigh |= v > c.hi - (c.hi - c.lo) * 0.2f - 1e-6f;
        }
        EXPECT_TRUE(sawLow && sawHigh)
            << "the roll does not spread over its range: " << c.cell << " " << c.sheet;
    }
}

// The floor depends on the increase type. An "amount" never falls under 0.1, so 0.05 and -1 both
// give 0.1. A "rate" has the floor 0.01: 0.05 rolls freely between 0.04 and 0.05, 0.005 is lifted
// to 0.01, and -1 passes through unchanged.
TEST_F(ItemRecords, StatAmountRollsKeepTheirFloors) {
    struct Case {
        float sheet;
        const char* increaseType;
        float lo, hi;
    } cases[] = {
        {0.05f, "amount", 0.1f, 0.1f}, {0.05f, "rate", 0.04f, 0.05f},  {-1, "rate", -1, -1},
        {-1, "amount", 0.1f, 0.1f},    {0.005f, "rate", 0.01f, 0.01f}, {10, "amount", 8, 10},
    };
    for (const auto& c : cases)
        for (int i = 0; i < 200; ++i) {
            float v = ItemManager_generator::RollStatAmount(c.sheet, c.increaseType);
            ASSERT_GE(v, c.lo) << c.sheet << " " << c.increaseType;
            ASSERT_LE(v, c.hi) << c.sheet << " " << c.increaseType;
        }
}

TEST_F(ItemRecords, ABounceChanceOfZeroOrEmptyLeavesTheKeyOut) {
    // For both 0 and -1 the key must be absent, not stored with a zero, so readers have to test
    // for it before they use it.
    for (float bounce : {0.0f, -1.0f}) {
        json_unit::data[9]["bounce_chance"] = bounce;
        EXPECT_FALSE(ItemManager_generator::get_unit_stats(9, 0).contains("bounce_chance")) << bounce;
        // The life tower builder gets the same id 9, so the one cell set above decides for both
        // builders.
        EXPECT_FALSE(ItemManager_generator::get_lifetower_stats(9, 0).contains("bounce_chance")) << bounce;
    }
}

TEST_F(ItemRecords, AMissingRowOrAMistypedCellFailsTheBuilder) {
    // A row that does not exist surfaces as std::out_of_range from each of the four builders; no
    // default record is made.
    EXPECT_THROW(ItemManager_generator::get_unit_stats(9999, 0), std::out_of_range);
    EXPECT_THROW(ItemManager_generator::get_part_stats(9999, 0), std::out_of_range);
    EXPECT_THROW(ItemManager_generator::get_magicstone_stats(9999, 0), std::out_of_range);
    EXPECT_THROW(ItemManager_generator::get_artifact_stats(9999, 0), std::out_of_range);
    json_unit::data[0]["hp"] = 100;  // an int where the sheet loader keeps floats
    // A cell of the wrong kind is not converted but fails with a different exception than a
    // missing row, so the two causes can be told apart.
    EXPECT_THROW(ItemManager_generator::get_unit_stats(0, 0), std::invalid_argument);
}

}  // namespace

// The random draws behind rewards: grades from the chance lists, the pools of new item ids,
// powder kinds and dismantle refunds. Fixed seeds; counts are compared with the lists'
// chances within a few standard deviations.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/configs.h"
#include "economy/RandomSystem.h"
#include "engine/Random.h"
#include "playerdata/userData.h"
#include "sheets/json.h"
#include "sheets/json_magicstone.h"
#include "sheets/json_part.h"
#include "sheets/json_resource.h"
#include "sheets/json_unit.h"
#include "support/GameSheets.h"

using namespace qm;

namespace {

// Seeds the shared generator and puts the account at level 0, where only the first tier of parts
// and stones is open. Owned items are not reset here; the tests that depend on them arrange them
// themselves.
class RandomDraws : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
        engine::Random::Game().Seed(77);
        userData::data_player_stats["level_id"] = 0;
    }
};

TEST_F(RandomDraws, GradesFollowTheRunningSumsWithTheRemainderOnTop) {
    // Expected chance of each grade: the list's first six, then what they leave for grade 6.
    auto expected = [](const std::string& list) {
        // The list is looked up with at(), so a misspelt list name in the cases throws instead of
        // comparing against zeros.
        const std::vector<float>& c = config_chances::values().at(list);
        std::array<double, 7> p{};
        float sum = 0;
        for (int g = 0; g < 6; ++g) {
            p[g] = c[g];
            sum += c[g];
        }
        // The clamp keeps the remainder from going negative when the six entries add up to 1 or,
        // through float rounding, slightly more.
        p[6] = std::max(0.0, 1.0 - sum);
        return p;
    };
    struct Case {
        const char* list;
        int (*draw)();
        // Grades that must not come up at all. They need an exact check, since at an expected
        // count of 0 the tolerance below would still accept one draw.
        std::set<int> never;
    } cases[] = {
        {"default", RandomSystem::newGradeId_default, {}},
        {"box_unit", RandomSystem::newGradeId_unit, {}},
        {"box_part", RandomSystem::newGradeId_part, {6}},
        {"box_part_special", RandomSystem::newGradeId_part_special, {0}},
        {"box_magicstone", RandomSystem::newGradeId_magicstone, {6}},
        {"box_magicstone_special", RandomSystem::newGradeId_magicstone_special, {0}},
        {"default", RandomSystem::newGradeId_artifact, {}},
    };
    // The rarest chance sets the number of draws: 0.0005 of 200000 is 100 expected hits, enough to
    // tell it from zero.
    constexpr int kDraws = 200000;
    for (const auto& c : cases) {
        std::array<int, 7> count{};
        for (int i = 0; i < kDraws; ++i) {
            int g = c.draw();
            ASSERT_GE(g, 0);
            ASSERT_LE(g, 6);
            ++count[g];
        }
        std::array<double, 7> p = expected(c.list);
        for (int g = 0; g < 7; ++g) {
            if (c.never.contains(g)) {
                EXPECT_EQ(count[g], 0) << c.list << " drew grade " << g;
                continue;
            }
            // Mean and standard deviation of a binomial count. For a chance of 0.0005 they are 100
            // and about 10, so the count may lie between roughly 49 and 151.
            double mean = p[g] * kDraws, sd = std::sqrt(mean * (1 - p[g]));
            EXPECT_NEAR(count[g], mean, 5 * sd + 1) << c.list << " grade " << g;
        }
    }
    // The top grade of the unit list comes from the remainder (0.0005), not its own entry.
    EXPECT_NEAR(expected("box_unit")[6], 0.0005, 0.00002);
    // An unknown list name throws; it does not fall back to the default list.
    EXPECT_THROW(RandomSystem::Get_newGradeId("box_nothing"), std::out_of_range);
}

TEST_F(RandomDraws, UnitsComeFromTheOwnedOnesPlusAtMostTwoNewOnes) {
    // Collects the distinct ids of n draws, so repeated draws leave no trace in the result.
    auto draws = [](int n) {
        std::set<int> seen;
        for (int i = 0; i < n; ++i) seen.insert(RandomSystem::newItemId_unit());
        return seen;
    };
    // Owning every unit: only owned units come.
    for (int id : json_unit::ids_unit) userData::data_myItems["unit"][id] = {};
    std::set<int> all(json_unit::ids_unit.begin(), json_unit::ids_unit.end());
    // Set equality works both ways: nothing outside the owned units may come, and 2000 draws must
    // have reached each of them. With all units owned there is no new one left to add to the pool.
    EXPECT_EQ(draws(2000), all);
    // Owning one: each draw is that unit or one of two fresh ones, so about a third owned.
    userData::data_myItems["unit"].clear();
    // Unit 0 is now the only owned one, so the pool holds three ids: 0 and two units not yet
    // owned.
    userData::data_myItems["unit"][0] = {};
    int owned = 0;
    for (int i = 0; i < 3000; ++i) owned += RandomSystem::newItemId_unit() == 0;
    // A third of 3000 is 1000 with a standard deviation of about 26, so 120 leaves more than four
    // of them on either side.
    EXPECT_NEAR(owned, 1000, 120);
    // Owning none: every draw is a unit, never a life tower.
    userData::data_myItems.clear();
    // The clear above removed the whole "unit" entry and not just its contents, so the draw also
    // has to cope with a category that is absent.
    for (int id : draws(500)) EXPECT_TRUE(all.contains(id)) << id;
}

TEST_F(RandomDraws, LifeTowersComeFromTheOwnedOnesPlusOneNewOne) {
    std::set<int> towers(json_unit::ids_lifetower.begin(), json_unit::ids_lifetower.end());
    // The expected half below holds only while 100 is the single tower owned: the pool is then
    // that one plus one new tower.
    userData::data_myItems["lifetower"][100] = {};
    int owned = 0;
    for (int i = 0; i < 2000; ++i) {
        int id = RandomSystem::newItemId_lifetower();
        EXPECT_TRUE(towers.contains(id)) << id;
        owned += id == 100;
    }
    // Half of 2000 draws, with a standard deviation of about 22.
    EXPECT_NEAR(owned, 1000, 120);
}

TEST_F(RandomDraws, PartsAndStonesComeFromTheTiersTheAccountLevelOpens) {
    using Tiers = tsl::ordered_map<int, std::vector<int>>;
    struct Pool {
        const char* name;
        // Refers to the parsed table itself, so the pools must be set up after the fixture has
        // parsed the sheets.
        const Tiers& tiers;
        int tierMax;
        int (*draw)();
    } pools[] = {{"part", json_part::ids_byWeight, json_part::weight_max, RandomSystem::newItemId_part},
                 {"magic stone", json_magicstone::ids_byGachaLevelId, json_magicstone::gacha_level_id_max,
                  RandomSystem::newItemId_magicstone}};
    // Account level -> the last tier drawn from (capped by the largest tier).
    struct Case {
        // The cases fit one further tier for every four levels: level 3 still draws from tier 0
        // alone, 4 opens tier 1 and 8 opens tier 2. The 1000 at level 400 simply lies past the
        // last tier and is cut down to it by the min below.
        int level;
        int lastTier;
    } cases[] = {{0, 0}, {3, 0}, {4, 1}, {8, 2}, {400, 1000}};
    for (const auto& pool : pools)
        for (const auto& c : cases) {
            userData::data_player_stats["level_id"] = c.level;
            std::set<int> allowed, seen;
            // The tiers have to be numbered from 0 to tierMax without a gap, because at() throws
            // on a missing one.
            for (int k = 0; k <= std::min(c.lastTier, pool.tierMax); ++k)
                for (int id : pool.tiers.at(k)) allowed.insert(id);
            for (int i = 0; i < 600; ++i) seen.insert(pool.draw());
            // Equality demands that no id of a closed tier comes and that 600 draws reach each id
            // of the open ones, the lower tiers included.
            EXPECT_EQ(seen, allowed) << pool.name << " at level " << c.level;
        }
}

TEST_F(RandomDraws, PowderKindsComeAThirdOfTheTimeEach) {
    std::map<std::string, int> count;
    for (int i = 0; i < 3000; ++i) ++count[RandomSystem::Get_powder_general()];
    // The size is checked before the loop, since count[key] would itself insert a kind that was
    // never drawn.
    ASSERT_EQ(count.size(), 3u);
    for (const char* key : {"powder_bone", "powder_wood", "powder_metal"})
        EXPECT_NEAR(count[key], 1000, 130) << key;
}

TEST_F(RandomDraws, DismantlingRefundsStonesByGrade) {
    struct Case {
        int grade;
        const char* key;
        int amount;
    } cases[] = {{0, "stone_spirit", 1},   {1, "stone_spirit", 2},  {2, "stone_spirit", 5},
                 {3, "stone_unique", 2},   {4, "stone_unique", 15}, {5, "stone_unique", 40},
                 {6, "stone_unique", 100}, {7, "stone_unique", 50}};
    // Grades 0 to 2 refund stone_spirit, 3 to 7 stone_unique. The amount does not simply rise with
    // the grade: 6 gives 100 but 7 only 50.
    for (const auto& c : cases) {
        Dict r = RandomSystem::Get_stone_byGrade(c.grade);
        std::vector<std::string> keys;
        for (const auto& [k, v] : r) keys.push_back(k);
        // These records hold the amount before the item_id, the other way round from the resource
        // records that Rewards::Make_rewards builds.
        EXPECT_EQ(keys, (std::vector<std::string>{"item_type", "amount", "item_id"}));
        EXPECT_EQ(r.at("item_type").AsString(), "resource");
        EXPECT_EQ(r.at("item_id").AsInt(), json_resource::id(c.key)) << c.grade;
        EXPECT_EQ(r.at("amount").AsInt(), c.amount) << c.grade;
    }
}

}  // namespace

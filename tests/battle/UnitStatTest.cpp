/*
 * Checks how a placed unit turns its base stat record and its purchased upgrades into final stats.
 * A test builds a Dict with StatRecord, places a unit with it, and may call Add_upgrade; the
 * results show in stats_final and in the getters that read it, while stats_base keeps the
 * original. Upgrades are applied one purchase at a time, and their order can change the result.
 * The last test takes the same path with Lifetower_stat, whose record comes from
 * ItemManager::unit_base_stats.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/Lifetower.h"
#include "battle/TowerWorld.h"
#include "core/configs.h"
#include "engine/Scene.h"

using namespace qm;

namespace qmtest {
namespace {

class UnitStat : public TowerWorld {};

TEST_F(UnitStat, WithoutUpgradesEveryGetterReadsTheBaseRecord) {
    Dict base = StatRecord(180, 12, 0.8f);
    base["bullet_count"] = Value(3);
    base["produce_gem"] = Value(4.9f);  // a float where the getter answers an int
    Unit_stat& s = PlaceUnit(0, base);
    EXPECT_EQ(s.stats_final, base);
    EXPECT_FLOAT_EQ(s.hp_max(), 180);
    // Current hit points start at the record's maximum; from then on they are a separate value.
    EXPECT_FLOAT_EQ(s.hp, 180);
    EXPECT_FLOAT_EQ(s.atk(), 12);
    EXPECT_FLOAT_EQ(s.cool_atk(), 0.8f);
    EXPECT_FLOAT_EQ(s.range(), 50);
    EXPECT_FLOAT_EQ(s.critical_rate(), 0.1f);
    EXPECT_FLOAT_EQ(s.bullet_speed(), 300);
    EXPECT_EQ(s.bullet_count(), 3);
    EXPECT_EQ(s.produce_gem(), 4) << "truncated toward zero";
    ASSERT_EQ(s.upgradeCards.size(), 3u) << "the unit sheet's three cards";
    EXPECT_EQ(s.upgradeCards[0].at("type").AsString(), "upgrade");
    EXPECT_EQ(s.upgradeCards[0].at("usage").AsInt(), 0);
}

// Each getter reads its own stat: every stat of the record holds a value of its own, and a
// value changed in the record (as an upgrade or a test writes it) is read at once.
TEST_F(UnitStat, EveryGetterReadsItsOwnStatAtTheMomentOfTheCall) {
    // The lambdas capture nothing, so they convert to plain function pointers. The two integer
    // getters are cast to float to fit the common signature.
    struct Case {
        const char* key;
        float (*get)(const Unit_stat&);
    } cases[] = {
        {"hp", [](const Unit_stat& s) { return s.hp_max(); }},
        {"atk", [](const Unit_stat& s) { return s.atk(); }},
        {"cool_atk", [](const Unit_stat& s) { return s.cool_atk(); }},
        {"range", [](const Unit_stat& s) { return s.range(); }},
        {"move_speed", [](const Unit_stat& s) { return s.move_speed(); }},
        {"critical_rate", [](const Unit_stat& s) { return s.critical_rate(); }},
        {"splash_radius", [](const Unit_stat& s) { return s.splash_radius(); }},
        {"bullet_speed", [](const Unit_stat& s) { return s.bullet_speed(); }},
        {"bullet_count", [](const Unit_stat& s) { return static_cast<float>(s.bullet_count()); }},
        {"enemy_slow_amount", [](const Unit_stat& s) { return s.enemy_slow_amount(); }},
        {"stun", [](const Unit_stat& s) { return s.stun(); }},
        {"produce_life", [](const Unit_stat& s) { return s.produce_life(); }},
        {"produce_gem", [](const Unit_stat& s) { return static_cast<float>(s.produce_gem()); }},
        {"bounce_chance", [](const Unit_stat& s) { return s.bounce_chance(); }},
        {"atk_double_chance", [](const Unit_stat& s) { return s.atk_double_chance(); }},
    };
    Dict base = StatRecord();
    float value = 1;
    // The fifteen stats get the values 1 to 15 in table order, so a getter that reads a
    // neighbour's key answers a different number. The check below walks the same table in the same
    // order.
    for (const Case& c : cases) base[c.key] = Value(value++);
    Unit_stat& s = PlaceUnit(0, base);
    value = 1;
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.get(s), value++) << c.key;
    for (const Case& c : cases) {
        // Written to stats_final after the unit was placed, so a value cached at placement would
        // still answer the old number.
        s.stats_final[c.key] = Value(100.0f);
        EXPECT_FLOAT_EQ(c.get(s), 100) << c.key << " changed in the record";
    }
}

// Purchases in order: (card type, upgrade row, times).
struct Purchase {
    const char* type;
    int row;
    int times;
};
struct FormulaCase {
    const char* name;
    const char* key;
    float base;
    std::vector<Purchase> bought;
    float expected;
};

TEST_F(UnitStat, FinalStatFormula) {
    // Row 904 is 10 % and row 903 is +5. On a base of 10, three 904 give 10 + 3 * 1 = 13 and three
    // 903 give 10 + 15 = 25. An amount starts again from the base, so 904 then 903 gives 10 + 5 =
    // 15, but 903 then 904 gives 15 + 1 = 16. Cooldown rates divide: 1 / 1.5 for row 909.
    const FormulaCase cases[] = {
        {"cooldown row divides", "cool_atk", 1.0f, {{"upgrade", 901, 2}}, 0.5f},
        {"cooldown floor once bought", "cool_atk", 1.0f, {{"upgrade", 902, 1}}, 0.2f},
        {"cooldown rate row divides too", "cool_atk", 1.0f, {{"upgrade", 909, 1}}, 1.0f / 1.5f},
        {"amount adds per purchase", "atk", 10, {{"upgrade", 903, 3}}, 25},
        {"rate adds base fractions", "atk", 10, {{"upgrade", 904, 3}}, 13},
        {"two rates on one key add", "atk", 10, {{"upgrade", 904, 1}, {"upgrade", 907, 1}}, 13},
        {"an amount replaces earlier rates", "atk", 10, {{"upgrade", 904, 1}, {"upgrade", 903, 1}}, 15},
        {"a rate after an amount adds to it", "atk", 10, {{"upgrade", 903, 1}, {"upgrade", 904, 1}}, 16},
        {"buff cards change no stat", "atk", 10, {{"buff", 903, 2}}, 10},
    };
    // Every case starts from a fresh record and a newly placed unit, so purchases do not add up
    // across cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dict base = StatRecord();
        base[c.key] = Value(c.base);
        Unit_stat& s = PlaceUnit(0, base);
        for (const auto& p : c.bought)
            for (int i = 0; i < p.times; ++i) s.Add_upgrade(p.type, p.row);
        EXPECT_FLOAT_EQ(s.stats_final.at(c.key).AsFloat(), c.expected);
        EXPECT_EQ(s.stats_base, base) << "the base record is never changed";
    }
}

TEST_F(UnitStat, AnIntegerStatBecomesAFloatAfterAnUpgrade) {
    Unit_stat& s = PlaceUnit(0, StatRecord());
    s.Add_upgrade("upgrade", 905);
    // The formula works in floats and stores its result as one, even for a count. The getter turns
    // it back into an int, so callers still see 2.
    ASSERT_TRUE(s.stats_final.at("bullet_count").is(Value::Kind::Float));
    EXPECT_FLOAT_EQ(s.stats_final.at("bullet_count").AsFloat(), 2);
    EXPECT_EQ(s.bullet_count(), 2);
    // Purchases are counted by card type first and by upgrade row second.
    EXPECT_EQ(s.ingame_upgrades.at("upgrade").at(905), 1);
}

TEST_F(UnitStat, AnHpUpgradeRaisesTheMaximumButNotTheCurrentHitPoints) {
    Unit_stat& s = PlaceUnit(0, StatRecord(200));
    s.hp = 150;
    // The row adds 50 to the maximum of 200. The wounded unit stays at 150, so an upgrade does not
    // heal.
    s.Add_upgrade("upgrade", 906);
    EXPECT_FLOAT_EQ(s.hp_max(), 250);
    EXPECT_FLOAT_EQ(s.hp, 150);
}

TEST_F(UnitStat, TheInvincibleBuildFlagMakesEveryHitThree) {
    Unit_stat& s = PlaceUnit(0, StatRecord(200, 40));
    // The flag is consulted when atk() is called, so it acts on a unit that is already placed and
    // stops acting once cleared. It lives in shared configuration and has to be false again before
    // the test ends.
    config_system::data()["isInvincible"] = true;
    EXPECT_FLOAT_EQ(s.atk(), 3);
    config_system::data()["isInvincible"] = false;
    EXPECT_FLOAT_EQ(s.atk(), 40);
}

TEST_F(UnitStat, AStatTheRecordLacksIsAnError) {
    Dict base = StatRecord();
    base.erase("stun");
    Unit_stat& s = PlaceUnit(0, base);
    // The expected error is announced before the getter runs. The getter reports it and answers 0,
    // so the caller carries on.
    game.ExpectError("has no stat \"stun\"");
    EXPECT_FLOAT_EQ(s.stun(), 0);
}

TEST_F(UnitStat, TheLifeTowerTakesItsOwnRecordAndCards) {
    // The record has to be stored under the tower's id, and tower_id set, before Init, which fills
    // the hit points and the cards.
    ItemManager::unit_base_stats[103] = StatRecord(1200, -1, -1);
    engine::GameObject& obj = engine::CreateObject("lifetower");
    auto& tower = obj.AddComponent<Lifetower>();
    tower.tower_id = 103;
    auto& s = obj.AddComponent<Lifetower_stat>();
    s.Init(tower);
    EXPECT_FLOAT_EQ(s.hp, 1200);
    ASSERT_EQ(s.upgradeCards.size(), 3u);
    EXPECT_EQ(s.upgradeCards[0].at("id").AsInt(), 7);
    EXPECT_EQ(s.upgradeCards[2].at("price").AsInt(), 3);
    EXPECT_EQ(s.upgradeCards[2].at("upgrade_max").AsInt(), 3);
    s.Add_upgrade("upgrade", 914);
    // The default record has a range of 50, which this row raises to 60.
    EXPECT_FLOAT_EQ(s.range(), 60);
}

}  // namespace
}  // namespace qmtest

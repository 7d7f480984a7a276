/*
 * Checks how ItemManager::Set_Stats combines saved records and their bonuses into the stats that
 * get_base_stats returns by id. Patch prepares sheet rows with round numbers, and Reset writes a
 * known deck and bare records into the static userData maps. A test edits those records first and
 * calls Set_Stats afterwards, because that call does the assembling. The maps are shared, so the
 * table test resets them before each row. Target texts and equipped items are checked without
 * assembling anything.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/TowerWorld.h"
#include "economy/ItemManager.h"
#include "economy/ItemManager_artifact.h"
#include "economy/ItemManager_part.h"
#include "playerdata/userData.h"

using namespace qm;

namespace qmtest {
namespace {

// The deck's units 0, 1, 2, 3 and 10 and the life tower 100, with the sheet rows the cases
// name: unit 3 levels by row 910 (atk +3) and grades by rows 911, 911, 912, 903 (atk 10 %,
// atk 10 %, hp +20, atk +5); part 900 (atk 10 %, any unit, level row 913: 50 %); artifacts
// 900 (cooldown 25 %, any unit), 901 (atk +7 for units 1 and 3) and 902 (slow +0.1, any
// unit); magic stones 900 (hp +50) and 901 (range +10).
void Patch(nlohmann::json& data) {
    // Grades 1 and 2 share row 911, so two equal rates must both count. The atk amount sits in
    // grade 4, which shows whether rates go first: 100 * 1.2 + 5 is 125, while 105 * 1.2 would be
    // 126.
    SetSheetCells(data, "unit", 3,
                  {{"upgrade_level", "upgrade_910"},
                   {"grade_1", "upgrade_911"},
                   {"grade_2", "upgrade_911"},
                   {"grade_3", "upgrade_912"},
                   {"grade_4", "upgrade_903"}});
    AddSheetRow(data, "part",
                {{"id", "900"},
                 {"use", "1"},
                 {"stat_type", "atk"},
                 {"stat_amount", "10%"},
                 {"stat_target", "all"},
                 {"level_id_max", "9"},
                 {"upgrade_level", "upgrade_913"},
                 {"label_name_id", "11000"}});
    // Artifact() repeats these amounts as floats, indexed by id - 900, so a new or changed row has
    // to be matched there.
    const char* artifacts[][4] = {{"900", "cool_atk", "25%", "all"},
                                  {"901", "atk", "7", "1,3"},
                                  {"902", "enemy_slow_amount", "0.1", "all"}};
    for (auto& a : artifacts)
        AddSheetRow(data, "artifact",
                    {{"id", a[0]},
                     {"use", "1"},
                     {"stat_type", a[1]},
                     {"stat_amount", a[2]},
                     {"stat_target", a[3]},
                     {"level_id_max", "9"},
                     {"label_name_id", "11000"}});
    const char* stones[][3] = {{"900", "hp", "50"}, {"901", "range", "10"}};
    for (auto& m : stones)
        AddSheetRow(data, "magicstone",
                    {{"id", m[0]},
                     {"use", "1"},
                     {"stat_target", "all"},
                     {"stat_type", m[1]},
                     {"stat_amount", m[2]},
                     {"label_name_id", "11000"}});
}

class BattleStats : public TowerWorld {
  protected:
    BattleStats() : TowerWorld(Patch) { Reset(); }

    // Five owned deck units and the life tower at level 0 and grade 0, nothing equipped.
    void Reset() {
        // Removes the parts, artifacts and stones of an earlier case along with the units. The
        // LIFE_TOWER_SLOT entries in data_player_stats are left as they are, so clearing the items
        // is what ends a stone's bonus.
        userData::data_myItems.clear();
        userData::data_enhance.clear();
        userData::data_player_stats["selected_unit_deck_id"] = 0;
        userData::data_player_stats["selected_artifact_deck_id"] = 0;
        userData::data_player_stats["SELECTED_LIFETOWER_ID"] = 100;
        userData::data_decks["unit"][0] = {0, 1, 2, 3, 10};
        userData::data_decks["artifact"][0] = {-1, -1, -1, -1, -1};
        for (int id : {0, 1, 2, 3, 10}) userData::data_myItems["unit"][id] = Saved(id);
        userData::data_myItems["lifetower"][100] = Saved(100);
    }
    static Dict Saved(int id) {
        Dict r = {{"id", Value(id)}, {"level_id", Value(0)}, {"grade_id", Value(0)}};
        // Gives the base numbers behind the expected values: hp 200, atk 100 and cool_atk 2.
        for (auto& [k, v] : StatRecord(200, 100, 2)) r[k] = v;
        for (int s = 0; s < 5; ++s) r["part_slot_" + std::to_string(s)] = Value(-1);
        return r;
    }
    static Dict& Unit(int id) { return userData::data_myItems["unit"][id]; }
    // An owned artifact in the current artifact deck; its record holds the sheet's amount.
    static void Artifact(int id) {
        // Valid for ids 900 to 902 only. A percentage is stored as a fraction, 25% as 0.25.
        const float amounts[] = {0.25f, 7, 0.1f};
        userData::data_myItems["artifact"][id] = {{"id", Value(id)},
                                                  {"stat_amount", Value(amounts[id - 900])},
                                                  {"level_id", Value(0)},
                                                  {"grade_id", Value(0)}};
        auto& deck = userData::data_decks["artifact"][0];
        // Fills the first slot with a negative number and stops. In a full deck the artifact would
        // be owned but not equipped.
        for (auto& slot : deck)
            if (slot < 0) {
                slot = id;
                break;
            }
    }
    static void Stone(int uid, int sheetId, float amount) {
        // The uid is the key of the owned stone and sheetId names its sheet row; the slot stores
        // the uid. With uid % 3 choosing the slot, uids 0 and 3 would displace each other.
        userData::data_myItems["magicstone"][uid] = {{"id", Value(sheetId)}, {"stat_amount", Value(amount)}};
        userData::data_player_stats["LIFE_TOWER_SLOT_0_" + std::to_string(uid % 3)] = uid;
    }
    static float Assembled(int id, const char* key) {
        return ItemManager::get_base_stats(id).at(key).AsFloat();
    }
};

TEST_F(BattleStats, AUnitWithoutBonusesIsAnExactCopyOfItsSavedRecord) {
    ItemManager::Set_Stats();
    // Unit 3 has level and grade rows in the sheet, but at level 0 and grade 0 they must leave its
    // record unchanged too.
    for (int id : {0, 1, 2, 3, 10}) EXPECT_EQ(ItemManager::get_base_stats(id), Unit(id)) << id;
    EXPECT_TRUE(ItemManager::get_base_stats(0).at("bullet_count").is(Value::Kind::Int))
        << "integers stay integers";
    EXPECT_EQ(ItemManager::get_base_stats(100), userData::data_myItems["lifetower"][100]);
    // Unit 5 is not in the deck, so the lookup must throw instead of returning an empty record.
    EXPECT_THROW(ItemManager::get_base_stats(5), std::out_of_range) << "only the deck is assembled";
}

struct Case {
    const char* name;
    std::function<void()> setup;
    int id;
    const char* key;
    float expected;
};

TEST_F(BattleStats, EachBonusSource) {
    // Worked from the base numbers: level 2 at +3 a level gives atk 106. Two grade rates of 10 %
    // are summed to 100 * 1.2 = 120, where compounding would give 121. The cooldown rate gives 2 /
    // 1.25 = 1.6, not 2 * 0.75 = 1.5.
    const Case cases[] = {
        {"magic stone amount reaches units", [] { Stone(0, 900, 50); }, 0, "hp", 250},
        {"magic stone amount reaches the life tower", [] { Stone(0, 900, 50); }, 100, "hp", 250},
        {"level row times the level", [] { Unit(3)["level_id"] = Value(2); }, 3, "atk", 106},
        {"grades 1 to 4 add their rows; rates first", [] { Unit(3)["grade_id"] = Value(3); }, 3, "atk", 120},
        {"grade amounts", [] { Unit(3)["grade_id"] = Value(3); }, 3, "hp", 220},
        {"grade 4's row counts, grades 5 and 6 add none", [] { Unit(3)["grade_id"] = Value(6); }, 3, "atk",
         125},
        {"part rate then research amount",
         [] {
             // The rate applies to the base before research is added: 100 * 1.1 + 5 = 115. The
             // other order would give 115.5.
             userData::data_myItems["part"][7] = {{"id", Value(900)},
                                                  {"stat_amount", Value(0.1f)},
                                                  {"level_id", Value(0)},
                                                  {"grade_id", Value(0)}};
             Unit(2)["part_slot_0"] = Value(7);
             userData::data_enhance["atk"] = 5;
         },
         2, "atk", 115},
        {"a rate part level grows the part's own amount",
         [] {
             // The level row scales the part's rate, 0.1 * (1 + 2 * 0.5) = 0.2, so atk is 120.
             // Adding 50 % per level to the unit itself would give 210.
             userData::data_myItems["part"][7] = {{"id", Value(900)},
                                                  {"stat_amount", Value(0.1f)},
                                                  {"level_id", Value(2)},
                                                  {"grade_id", Value(0)}};
             Unit(2)["part_slot_1"] = Value(7);
         },
         2, "atk", 120},
        {"research does not reach the life tower", [] { userData::data_enhance["atk"] = 5; }, 100, "atk",
         100},
        {"a cooldown rate divides", [] { Artifact(900); }, 0, "cool_atk", 1.6f},
        {"a negative stat takes no bonus",
         [] {
             // Adding the stone's 10 would give 9; a stat below zero has to stay as saved.
             Unit(0)["range"] = Value(-1.0f);
             Stone(1, 901, 10);
         },
         0, "range", -1},
        {"an artifact for units 1 and 3 reaches unit 1", [] { Artifact(901); }, 1, "atk", 107},
        {"an artifact for units 1 and 3 reaches unit 3", [] { Artifact(901); }, 3, "atk", 107},
        {"an artifact for units 1 and 3 does not reach unit 10", [] { Artifact(901); }, 10, "atk", 100},
        {"bonuses of a research key outside the five still apply",
         [] {
             // The artifact's 0.1 is added to 0.2, while the research entry of 3 must leave no
             // trace; counting it would give 3.3.
             Unit(0)["enemy_slow_amount"] = Value(0.2f);
             userData::data_enhance["enemy_slow_amount"] = 3;
             Artifact(902);
         },
         0, "enemy_slow_amount", 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: Reset removes the last case's bonuses, setup writes the new ones, and
        // Set_Stats assembles what it then finds.
        Reset();
        c.setup();
        ItemManager::Set_Stats();
        EXPECT_FLOAT_EQ(Assembled(c.id, c.key), c.expected);
    }
}

TEST_F(BattleStats, TargetTextsMatchWholeUnitIds) {
    // A plain substring search would wrongly match "1" with 10 and "10,16" with 1. A space after
    // the comma is allowed, and an empty text matches no unit, not even id 0.
    const struct {
        const char* text;
        int id;
        bool target;
    } cases[] = {{"all", 16, true},    {"1", 1, true},      {"1", 10, false},
                 {"1", 11, false},     {"0,3", 3, true},    {"0,3", 30, false},
                 {"10, 16", 16, true}, {"10,16", 1, false}, {"", 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ItemManager::isTargetText(c.text, c.id), c.target) << '"' << c.text << "\" for " << c.id;
}

TEST_F(BattleStats, AMissingSavedRecordIsReportedAndTheRestAssembled) {
    // The deck still lists unit 10, so Set_Stats meets an id without a record and has to carry on
    // with the others.
    userData::data_myItems["unit"].erase(10);
    game.ExpectError("unit 10 of the deck has no saved record");
    ItemManager::Set_Stats();
    // Looked up in the map directly, since get_base_stats throws for an id that was not assembled.
    EXPECT_EQ(ItemManager::unit_base_stats.count(10), 0u);
    EXPECT_EQ(ItemManager::get_base_stats(0), Unit(0));
}

TEST_F(BattleStats, EquippedPartsAndArtifacts) {
    // Slots 1, 2 and 4 stay at -1 and must be left out, with the ids returned in slot order. The
    // test saves no part records for 7 and 9, so the slots alone decide the result.
    Unit(2)["part_slot_0"] = Value(7);
    Unit(2)["part_slot_3"] = Value(9);
    EXPECT_EQ(ItemManager_part::get_equipped_part_ids(2), (std::vector<int>{7, 9}));
    Artifact(901);
    EXPECT_TRUE(ItemManager_artifact::is_equipped(901));
    EXPECT_FALSE(ItemManager_artifact::is_equipped(900));
}

}  // namespace
}  // namespace qmtest

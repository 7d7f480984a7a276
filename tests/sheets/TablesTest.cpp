/*
 * Loads the fixture tables and compares what the json_ lookups return with expected values, mostly
 * one test per table. The tables are global, so each test begins with LoadTables and relies on no
 * other test having run. A case hands Check a label, the actual value and the expected one, while
 * load messages are looked up through Logged and InRing. The same questions recur from table to
 * table: which rows are kept, what a repeated id leaves behind, and what an empty cell, an absent
 * cell or a missing row answers. The last two tests cover unknown ids and loading twice.
 */
#include <gtest/gtest.h>

#include "SheetFixtures.h"
#include "core/DateTime.h"
#include "core/keys.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "sheets/json_artifact.h"
#include "sheets/json_artifact_set.h"
#include "sheets/json_enhance.h"
#include "sheets/json_magicstone.h"
#include "sheets/json_part.h"
#include "sheets/json_quest.h"
#include "sheets/json_resource.h"
#include "sheets/json_shop.h"
#include "sheets/json_stat.h"
#include "sheets/json_totem.h"
#include "sheets/json_tutorial.h"
#include "sheets/json_unit.h"
#include "sheets/json_unit_upgrade.h"
#include "sheets/json_wave.h"
#include "sheets/json_zombie.h"

using namespace qm;
using namespace sheetstest;

namespace {

// Gathers the keys in iteration order, which the cases expect to be load order: the unit table
// gives 0, 100, 7, 9, where a sorted map would give 0, 7, 9, 100. The keys must convert to int, so
// tables keyed by text collect theirs with a loop of their own.
template <class Map>
std::vector<int> Keys(const Map& m) {
    std::vector<int> out;
    for (const auto& [k, v] : m) out.push_back(k);
    return out;
}

// Cases pass a fragment that names the table or the id, so that a similar message from another
// table loaded by the same LoadTables call does not satisfy them.
bool Logged(const std::string& text) {
    return engine::LogContains(text);
}

// A line among the debug ring's last twenty, markers kept.
bool InRing(const std::string& line) {
    // Compares whole lines, so a case has to spell out the leading marks exactly. A line from the
    // load is found just as long as fewer than twenty debug lines came after it.
    for (const auto& l : tool::messages())
        if (l == line) return true;
    return false;
}

// Rows are filtered on both id and use, and a use of 0 counts as filled in. The amount and its
// kind are read from one cell: artifact 1 gives 0.15 and "rate", artifact 2 gives 40 and "amount".
// An empty amount reads -1 and is still an "amount", so the kind alone does not tell whether a
// value was given. The stored stat_amount stays text while set_code is already an int, so the
// amount is turned into a number after the row has been stored.
TEST(Tables, Artifact) {
    LoadTables();
    // The lookups run while this list is being built, before Check is entered. A direct data.at()
    // on a row that did not load would therefore throw and end the test before a single case is
    // compared.
    Check({
        {"rows: 'use' 0 counts, empty/absent use and absent id do not", Ints(Keys(json_artifact::data)),
         Ints({1, 2, 5})},
        {"repeated id keeps the first row", json_artifact::stat_type(1), S("atk")},
        {"repeat logged", Logged("sheet data, array \"artifact\", row 4: repeated id 1; row skipped"), true},
        {"repeat debug line", Logged(" ERROR. duplicated ui id : 1</color>"), true},
        {"rate amount", json_artifact::stat_amount(1), 0.15f},
        {"rate", json_artifact::increase_type(1), S("rate")},
        {"plain amount from a JSON number", json_artifact::stat_amount(2), 40.0f},
        {"amount", json_artifact::increase_type(2), S("amount")},
        {"empty amount", json_artifact::stat_amount(5), -1.0f},
        {"empty amount is an amount", json_artifact::increase_type(5), S("amount")},
        {"targets", json_artifact::targets(2), S("0,7")},
        {"set code", json_artifact::setcode(1), 2},
        {"empty set code", json_artifact::setcode(2), -1},
        {"level id max", json_artifact::levelId_max(1), 9},
        {"name", json_artifact::name(1), S("Arrow tower")},
        {"upgrade id of the level", json_artifact::upgrade_id_level(1), 2},
        {"level reward type", json_artifact::level_reward_type(1), S("hp")},
        {"level reward amount", json_artifact::level_reward_amount(1), 15.0f},
        {"grade upgrade id", json_artifact::upgrade_id_grade(1, 2), 3},
        {"buff type", json_artifact::buff_type(1, 2), S("buff")},
        {"buff amount as text", json_artifact::buff_amount(1, 2), S("3")},
        {"typed: set_code is an int", json_artifact::data.at(1).at("set_code").is(Value::Kind::Int), true},
        {"typed: stat_amount stays text", json_artifact::data.at(1).at("stat_amount").is(Value::Kind::String),
         true},
        {"absent text stays absent", json_artifact::data.at(5).contains("stat_type"), false},
    });
}

// Set 2 reads as the rate 0.1 and set 3 as the plain number 2.5, both from float cells in the
// sheet, where the artifact table keeps its amounts as text.
TEST(Tables, ArtifactSet) {
    LoadTables();
    Check({
        {"rows", Ints(Keys(json_artifact_set::data)), Ints({2, 3})},
        {"sheet float rate", json_artifact_set::stat_amount(2), 0.1f},
        {"sheet float number", json_artifact_set::stat_amount(3), 2.5f},
        {"stat type", json_artifact_set::stat_type(3), S("atk")},
        {"name", json_artifact_set::name(2), S("Name")},
    });
}

// Totem amounts are read without rate handling, so the cell of totem 2 gives 0 where the artifact
// or part table would work out a rate. The level id maximum comes from a column spelled
// levelid_max, and an empty cell there reads -1, unlike the unit table, which answers 0.
TEST(Tables, Totem) {
    LoadTables();
    Check({
        {"rows", Ints(Keys(json_totem::data)), Ints({1, 2})},
        {"stat type", json_totem::stat_type(1), S("hp")},
        {"stat amount", json_totem::stat_amount(1), 5.0f},
        {"no rate handling", json_totem::stat_amount(2), 0.0f},
        {"level reward type", json_totem::level_reward_type(1), S("hp")},
        {"level reward amount", json_totem::level_reward_amount(1), 5.0f},
        {"level id max from levelid_max", json_totem::levelId_max(1), 4},
        {"empty level id max", json_totem::levelId_max(2), -1},
        {"buff type", json_totem::buff_type(1, 1), S("atk")},
        {"buff amount", json_totem::buff_amount(1, 1), S("3")},
    });
}

// Tiers are listed in the order in which their first part was loaded. Part 1 opens tier 2, part 2
// has an empty weight and joins none, part 3 opens tier 1 and part 4 opens tier 3, which gives 2,
// 1, 3. The highest weight is then 3. A skipped repeat must change neither the tiers nor this
// maximum, so both have to be updated after the check for a repeated id.
TEST(Tables, Part) {
    LoadTables();
    Check({
        {"rows", Ints(Keys(json_part::data)), Ints({1, 2, 3, 4})},
        {"tiers in load order", Ints(Keys(json_part::ids_byWeight)), Ints({2, 1, 3})},
        {"tier 2", Ints(json_part::ids_byWeight.at(2)), Ints({1})},
        {"tier 1 from a JSON number", Ints(json_part::ids_byWeight.at(1)), Ints({3})},
        {"a skipped repeat adds no tier", json_part::weight_max, 3},
        {"repeat logged", Logged("array \"part\", row 4: repeated id 1; row skipped"), true},
        {"empty weight is in no tier, reads 0", json_part::reward_weight(2), 0},
        {"weight", json_part::reward_weight(4), 3},
        {"targets", json_part::targets(1), S("all")},
        {"targets of a negative id", json_part::targets(-1), S("")},
        {"name id is a sheet integer", json_part::data.at(2).at("name_id").AsInt(), -1},
        {"name", json_part::name(1), S("Name")},
        {"rate", json_part::stat_amount(1), 0.05f},
        {"increase type", json_part::increase_type(2), S("amount")},
        {"level id max", json_part::levelId_max(1), 4},
        {"level reward type", json_part::level_reward_type(1), S("range")},
        {"empty level reward amount", json_part::level_reward_amount(1), -1.0f},
        {"buff type", json_part::buff_type(1, 1), S("atk")},
        {"buff amount", json_part::buff_amount(1, 1), S("2")},
        {"grade upgrade id", json_part::upgrade_id_grade(1, 1), 2},
    });
}

// Empty cells do not share one fallback here: splash radius, gem and life production and bounce
// chance read -1, while stun and the level id maximum read 0. A negative stun is raised to 0 as
// well. Kept rows are split by kind, so 0, 7 and 9 land in ids_unit and 100 in ids_lifetower.
// Upgrade ids exist for grades 0 to 6, and grade 7 answers -1 instead of failing.
TEST(Tables, Unit) {
    LoadTables();
    auto cards = json_unit::getIngame_upgradeCards(0);
    // The cases below index cards directly, so a wrong size has to end the test here. There are
    // three slots even when some are unused: an empty one stays in the list as a record holding
    // just the type "NULL", which keeps the index equal to the slot number.
    ASSERT_EQ(cards.size(), 3u);
    // Fetched ahead of the list so that anything this call logs is already there when the last
    // case looks for it. Unit 9 has a card cell that cannot be split at '_', and that turns into
    // an empty slot plus a log message instead of a failed load.
    auto broken = json_unit::getIngame_upgradeCards(9);
    Check({
        {"rows: use 0 loads, empty use and empty id do not", Ints(Keys(json_unit::data)),
         Ints({0, 100, 7, 9})},
        {"towers and soldiers", Ints(json_unit::ids_unit), Ints({0, 7, 9})},
        {"life towers", Ints(json_unit::ids_lifetower), Ints({100})},
        {"repeat keeps the first row", json_unit::type(7), S("soldier")},
        {"repeat debug line", Logged(" ERROR. DUPLICATED UNIT ID : 7</color>"), true},
        {"repeat logged", Logged("array \"unit\", row 3: repeated id 7; row skipped"), true},
        {"hp from a JSON number", json_unit::hp(0), 100.0f},
        {"atk", json_unit::atk(0), 12.5f},
        {"cool_atk from atk_cool", json_unit::cool_atk(0), 1.5f},
        {"range", json_unit::range(0), 3.0f},
        {"empty splash radius", json_unit::splash_radius(0), -1.0f},
        {"critical rate from crit_chance", json_unit::critical_rate(0), 0.125f},
        {"bullet speed", json_unit::bullet_speed(0), 8.0f},
        {"move speed with an exponent", json_unit::move_speed(7), 10.0f},
        {"empty produce_gem", json_unit::produce_gem(0), -1.0f},
        {"empty produce_life", json_unit::produce_life(0), -1.0f},
        {"empty bounce chance", json_unit::bounce_chance(0), -1.0f},
        {"enemy slow", json_unit::enemy_slow_amount(0), 0.2f},
        {"empty stun reads 0", json_unit::stun(0), 0.0f},
        {"negative stun reads 0", json_unit::stun(100), 0.0f},
        {"double chance read from the row", json_unit::data.at(0).at("atk_double_chance").AsFloat(), 0.2f},
        {"part slots", json_unit::part_slot_count(0), 2},
        {"price spawn", json_unit::price_spawn(0), 3},
        {"place width", json_unit::place_width(0), 1},
        {"empty level id max reads 0", json_unit::levelId_max(0), 0},
        {"level id max", json_unit::levelId_max(100), 19},
        {"four facings", json_unit::dirWay(0), 4},
        {"empty dir", json_unit::dirWay(100), -1},
        {"has direction", json_unit::Has_direction(7), true},
        {"no direction", json_unit::Has_direction(100), false},
        {"range type", json_unit::range_type(0), S("circle")},
        {"both hits flyers", json_unit::isTarget_fly(0), true},
        {"fly hits flyers", json_unit::isTarget_fly(7), true},
        {"ground does not", json_unit::isTarget_fly(100), false},
        {"grade 0", json_unit::upgrade_id_grade(0, 0), 1},
        {"grade 4: only the id is read", json_unit::upgrade_id_grade(0, 4), 1},
        {"grade 6", json_unit::upgrade_id_grade(0, 6), 3},
        {"grade outside 0..6", json_unit::upgrade_id_grade(0, 7), -1},
        {"level upgrade", json_unit::upgrade_id_level(0), 2},
        {"level reward type", json_unit::level_reward_type(0), S("hp")},
        {"level reward amount", json_unit::level_reward_amount(0), 15.0f},
        {"name", json_unit::name(0), S("Arrow tower")},
        {"desc", json_unit::desc(0), S("Text ##")},
        {"card 0 type", cards[0].at("type").AsString(), S("upgrade")},
        {"card 0 id", cards[0].at("id").AsInt(), 1},
        {"card 0 price", cards[0].at("price").AsInt(), 30},
        {"card 0 upgrade max", cards[0].at("upgrade_max").AsInt(), 5},
        {"card 0 usage", cards[0].at("usage").AsInt(), 0},
        {"empty slot 1", cards[1].at("type").AsString(), S("NULL")},
        {"empty slot has only a type", static_cast<int>(cards[1].size()), 1},
        {"card 2 ignores a third piece", cards[2].at("id").AsInt(), 16},
        {"card 2 kind", cards[2].at("type").AsString(), S("skill")},
        {"card 2 price", cards[2].at("price").AsInt(), 50},
        {"a card without '_' is an empty slot", broken[0].at("type").AsString(), S("NULL")},
        {"and is logged", Logged("json_unit: row 9 has no pair cell \"upgrade_0\""), true},
    });
}

// The debug line for a repeat has the same wording as in the unit table, so the id tells them
// apart: 1 here, 7 there. As with artifacts, one cell gives amount and kind, 0.15 with "rate" and
// 15 with "amount", and an empty one gives -1.
TEST(Tables, UnitUpgrade) {
    LoadTables();
    Check({
        {"rows", Ints(Keys(json_unit_upgrade::data)), Ints({1, 2, 3})},
        {"repeat keeps the first row", json_unit_upgrade::upgrade_key(1), S("atk")},
        {"repeat debug line", Logged(" ERROR. DUPLICATED UNIT ID : 1</color>"), true},
        {"rate", json_unit_upgrade::upgrade_amount(1), 0.15f},
        {"rate type", json_unit_upgrade::increase_type(1), S("rate")},
        {"amount from a JSON number", json_unit_upgrade::upgrade_amount(2), 15.0f},
        {"amount type", json_unit_upgrade::increase_type(2), S("amount")},
        {"empty amount", json_unit_upgrade::upgrade_amount(3), -1.0f},
        {"name", json_unit_upgrade::name(1), S("Name")},
        {"desc keeps the placeholder", json_unit_upgrade::desc(1), S("Text ##")},
    });
}

// Rows are found by map type first and stage id second, so stage 0 exists twice, with 10 waves in
// "general" and 5 in "tiny". A repeated id is a repeat just within its own map type. The boss
// report is written even though "boss" has no entry, and last_stage_id answers -1 for it.
// First-wave enemies are stored for "general" alone, so asking "tiny" gives an empty list.
TEST(Tables, Wave) {
    LoadTables();
    // List cells are split into pieces and a piece that is no number becomes 0. An empty cell is
    // one empty piece, which gives [0], while a column that is absent gives an empty list. Code
    // that walks such a list must expect an enemy id of 0 from a blank cell.
    Check({
        {"map types with rows; a missing array and one without ids have none", Texts([] {
             // Called on the spot because the outer keys are map type names, which Keys cannot
             // collect as ints.
             std::vector<std::string> t;
             for (const auto& [k, v] : json_wave::data) t.push_back(k);
             return t;
         }()),
         Texts({"general", "tiny"})},
        {"general stages", Ints(Keys(json_wave::data.at("general"))), Ints({0, 1})},
        {"repeated stage keeps the first", json_wave::wave_max("general", 0), 10},
        {"repeat logged", Logged("array \"wave_general\", row 2: repeated id 0; row skipped"), true},
        {"same id in another map type is its own row", json_wave::wave_max("tiny", 0), 5},
        {"duration", json_wave::duration("general", 0), 20},
        {"enemy min", json_wave::enemy_min("general", 0), 3},
        {"enemy max", json_wave::enemy_max("general", 0), 12},
        {"map id", json_wave::map_id("tiny", 0), 3},
        {"start hp", json_wave::start_hp("general", 0), 50},
        {"empty wave max", json_wave::wave_max("general", 1), -1},
        {"fixed waves", Ints(json_wave::fixed_enemy_waves("general", 0)), Ints({3, 6})},
        {"fixed enemies", Ints(json_wave::fixed_enemies("general", 0)), Ints({12, 14})},
        {"fixed counts", Ints(json_wave::fixed_enemy_amounts("general", 0)), Ints({5, 1})},
        {"default enemies", Ints(json_wave::default_enemies("general", 0)), Ints({1, 2})},
        {"first-wave enemies", Ints(json_wave::default_enemies_first("general", 0)), Ints({1})},
        {"an empty list cell is [0]", Ints(json_wave::default_enemies("general", 1)), Ints({0})},
        {"a piece that is no number is 0", Ints(json_wave::fixed_enemies("tiny", 0)), Ints({0})},
        {"first-wave enemies only for general", Ints(json_wave::default_enemies_first("tiny", 0)), Ints({})},
        {"not stored for tiny", json_wave::data.at("tiny").at(0).contains("default_enemy_first"), false},
        {"an absent list column fails", Ints(json_wave::default_enemies("tiny", 4)), Ints({})},
        {"last stage id", json_wave::last_stage_id("tiny"), 4},
        {"no entry for boss", json_wave::last_stage_id("boss"), -1},
        {"boss report sees the loaded map types", Logged(" json WAVE. BOSS COMPLETE"), true},
        {"general report", Logged(" json WAVE. GENERAL COMPLETE"), true},
    });
}

// Speed is divided by ten after the cell is read, so a sheet value of 12 gives 1.2 and an empty
// cell, read as -1, gives -0.1. A test for exactly -1 would miss that blank. The boss mark depends
// on the cell having text and not on its value, so "0" still makes a boss. An empty skill cell
// gives a list with one empty text, but an unknown id gives an empty list.
TEST(Tables, Enemy) {
    LoadTables();
    Check({
        {"rows", Ints(Keys(json_zombie::data)), Ints({1, 2})},
        {"speed is a tenth of the sheet's", json_zombie::move_speed(1), 1.2f},
        {"empty speed", json_zombie::move_speed(2), -0.1f},
        {"range", json_zombie::range(1), 1.0f},
        {"attack weight", json_zombie::atk_weight(1), 1.5f},
        {"hp weight as a rate", json_zombie::hp_weight(1), 2.0f},
        {"cool attack", json_zombie::cool_attack(1), 2.0f},
        {"boss text 0 is a boss", json_zombie::is_boss(1), true},
        {"no boss cell", json_zombie::is_boss(2), false},
        {"name", json_zombie::name(1), S("Name")},
        {"desc", json_zombie::desc(1), S("Text ##")},
        {"speed desc", json_zombie::desc_move_speed(1), S("")},
        {"hp desc", json_zombie::desc_hp(1), S("Arrow tower")},
        {"resistance text unchanged", json_zombie::desc_resistance(1), S("Fire -50%")},
        {"no resistance", json_zombie::desc_resistance(2), S("")},
        {"skills", Texts(json_zombie::skills(1)), Texts({"fly", "egg"})},
        {"empty skill cell", Texts(json_zombie::skills(2)), Texts({""})},
        {"report", Logged(" JSON ENEMY LOAD COMPLETE"), true},
    });
}

// The id is not a filter here: a row without one becomes quest 0, and a second such row is then a
// repeat of 0. The lists by progress type are filled from kept rows, so the skipped row leaves
// ids_run empty. Quest 7 has an unknown progress type, so it loads and can be looked up but stands
// in none of the lists checked here. For the target value, an empty cell reads -1 and an absent
// column 0.
TEST(Tables, Quest) {
    LoadTables();
    // A reward cell is split at '_' into type and id, and further pieces are dropped. Quest 0
    // gives "resource" and 3. Quest 5 has no '_', so the whole text is the type and the id is -1.
    Check({
        {"a row without id is quest 0; use is the filter", Ints(json_quest::ids()), Ints({0, 5, 6, 7, 8})},
        {"a second row without id is skipped", json_quest::progress_type(0), S("kill")},
        {"repeat debug line", Logged(" ERROR. duplicated quest id : 0</color>"), true},
        {"the skipped row is in no list", Ints(json_quest::ids_run), Ints({})},
        {"kill list", Ints(json_quest::ids_kill), Ints({0})},
        {"ad list", Ints(json_quest::ids_adwatch), Ints({5, 8})},
        {"clear list", Ints(json_quest::ids_clearGeneral), Ints({6})},
        {"report names the ad quests", InRing("################# ad watch : 5, 8"), true},
        {"empty target value", json_quest::target_value(0), -1},
        {"target value", json_quest::target_value(6), 10},
        {"no target column", json_quest::target_value(8), 0},
        {"reward type", json_quest::reward_type(0), S("resource")},
        {"reward id", json_quest::reward_id(0), 3},
        {"third piece ignored", json_quest::reward_id(6), 4},
        {"reward without '_'", json_quest::reward_type(5), S("gem")},
        {"its id", json_quest::reward_id(5), -1},
        {"reward amount", json_quest::reward_amount(0), 2},
        {"empty reward amount", json_quest::reward_amount(5), -1},
        {"progress max", json_quest::progress_max(0), 10},
        {"empty progress max", json_quest::progress_max(5), -1},
        {"repeat", json_quest::isRepeat(6), true},
        {"not repeat", json_quest::isRepeat(5), false},
        {"unknown progress type is loaded", json_quest::progress_type(7), S("unknown")},
        {"type", json_quest::type(7), S("special")},
    });
}

// Rows 1 and 2 share the key "hp" and the index keeps the first, so lookups by key go to row 1. An
// unknown key answers 0, which is also the real id of the "atk" row, so 0 does not prove that a
// key is missing. The fallback for an empty maximum depends on the lookup: row 1 gives 9999 by id
// but -1 through "hp". Cells stay text in the table and become numbers when read.
TEST(Tables, Enhance) {
    LoadTables();
    Check({
        {"rows: absent id is 0", Ints(Keys(json_enhance::data)), Ints({1, 2, 0})},
        {"the first row of a key is indexed", json_enhance::id_byKey("hp"), 1},
        {"key of row 0", json_enhance::id_byKey("atk"), 0},
        {"unknown key", json_enhance::id_byKey("range"), 0},
        {"empty max by id", json_enhance::max(1), 9999},
        {"max by id", json_enhance::max(2), 5},
        {"empty max by key", json_enhance::max("hp"), -1},
        {"max by key", json_enhance::max("atk"), 7},
        {"amount by key", json_enhance::amount("hp"), 0.02f},
        {"empty level limit", json_enhance::level_limit(1), 0},
        {"level limit", json_enhance::level_limit(2), 3},
        {"key", json_enhance::key(2), S("hp")},
        {"name", json_enhance::name(1), S("Name")},
        {"text rows keep texts", json_enhance::data.at(2).at("level_limit"), S("3")},
    });
}

// Prices are returned as text with the spaces taken out, so a caller needing a number has to
// convert them. An empty limit count reads 0 and means no limit. Reward cells that are empty are
// left out, so a position in the reward list is not a column number: item 4 gives two entries and
// item 61 one. The limit day is compared in whole seconds, since both sides are divided by 1000
// and cast to int.
TEST(Tables, Shop) {
    LoadTables();
    Check({
        {"rows", Ints(Keys(json_shop::data)), Ints({4, 61})},
        {"empty cooltime", json_shop::cooltime(4), 86400},
        {"cooltime", json_shop::cooltime(61), 3600},
        {"spaces removed", json_shop::price_amount(4), S("1000")},
        {"number text", json_shop::price_amount(61), S("0")},
        {"price type", json_shop::price_type(61), S("ad")},
        {"discount", json_shop::price_amount_discount(4), S("")},
        {"category", json_shop::category(4), S("package")},
        {"empty limit count", json_shop::limit_count(4), 0},
        {"no count limit", json_shop::isLimit_count(4), false},
        {"count limit", json_shop::limit_count(61), 2},
        {"has a day limit", json_shop::isLimit_day(4), true},
        {"no day limit", json_shop::isLimit_day(61), false},
        {"limit day", static_cast<int>(json_shop::limit_day(4).ms / 1000),
         static_cast<int>(DateTime::FromParts(2025, 3, 1).ms / 1000)},
        {"rewards skip empty cells, spaces removed", Texts(json_shop::rewards(4)),
         Texts({"gem_200", "resource_3"})},
        {"one reward", Texts(json_shop::rewards(61)), Texts({"diamond_5"})},
        {"name", json_shop::name(4), S("")},
        {"desc", json_shop::desc(4), S("Text ##")},
        {"name and desc ids kept as text", json_shop::data.at(4).at("desc_id"), S("101")},
    });
}

// The two tables treat ids differently. Stat ids are text and even an empty one is kept as a key,
// because use alone decides whether the row loads. Tutorial ids are ints, and next_id answers -1
// both at the end and for an unknown id, but 0 when the cell is no number. A tale is recognised by
// a cell that is present and empty, so text, an absent cell and a missing row are each false.
TEST(Tables, StatAndTutorial) {
    LoadTables();
    // Gathered by hand because these keys are strings and Keys returns ints.
    std::vector<std::string> statIds;
    for (const auto& [k, v] : json_stat::data) statIds.push_back(k);
    // Entries in braces are evaluated from left to right, so isTale(42) has already run when the
    // later case searches the ring for its debug line. Moving that case above the call would make
    // it fail.
    Check({
        {"stat ids stay texts; use is the filter", Texts(statIds), Texts({"atk_up", ""})},
        {"stat cells are texts", json_stat::data.at("atk_up").at("max_level"), S("10")},
        {"tutorial rows", Ints(Keys(json_tutorial::data)), Ints({1, 2, 3})},
        {"next", json_tutorial::next_id(1), 2},
        {"end", json_tutorial::next_id(2), -1},
        {"no row", json_tutorial::next_id(42), -1},
        {"next that is no number", json_tutorial::next_id(3), 0},
        {"empty tale", json_tutorial::isTale(1), true},
        {"tale text", json_tutorial::isTale(2), false},
        {"absent tale", json_tutorial::isTale(3), false},
        {"missing row", json_tutorial::isTale(42), false},
        {"tale debug line", InRing("########################################################## Tale : 42"),
         true},
        {"desc", json_tutorial::desc(1), S("Text ##")},
    });
}

// The lists by kind can overlap: resource 3 is a material and a powder at once. Resource 5 has a
// kind that belongs to none of them, yet id("odd") finds it, because the key index covers each
// kept row. The repeated row is dropped before indexing, so its key "repeated_id" answers -1. The
// key lists follow the id lists, which is why box_ids holding 4 gives box_keys holding "box_unit".
// The box report prints the count and then the ids, here 1 and 4.
TEST(Tables, Resource) {
    LoadTables();
    Check({
        {"rows", Ints(Keys(json_resource::data)), Ints({0, 1, 2, 3, 4, 5})},
        {"repeated id keeps the first", json_resource::key(3), S("powder_bone")},
        {"keys in load order; the skipped row's key is not indexed",
         Texts(json_resource::resource_keys_all()),
         Texts({"diamond", "gem", "stone_energy", "powder_bone", "box_unit", "odd"})},
        {"id by key", json_resource::id("box_unit"), 4},
        {"unknown key", json_resource::id("repeated_id"), -1},
        {"a kind outside the four is still found", json_resource::id("odd"), 5},
        {"materials", Ints(json_resource::material_ids), Ints({3})},
        {"powders", Ints(json_resource::powder_ids), Ints({3})},
        {"boxes", Ints(json_resource::box_ids), Ints({4})},
        {"items", Ints(json_resource::item_ids), Ints({2})},
        {"resources", Ints(json_resource::resource_ids), Ints({0, 1})},
        {"box keys", Texts(json_resource::box_keys()), Texts({"box_unit"})},
        {"material keys", Texts(json_resource::material_keys()), Texts({"powder_bone"})},
        {"item keys", Texts(json_resource::item_keys()), Texts({"stone_energy"})},
        {"fusion", json_resource::isAbleToFusion(3), true},
        {"no fusion", json_resource::isAbleToFusion(4), false},
        {"fusion result", json_resource::fusion_result(3), S("powder_wood")},
        {"fusion price", json_resource::fusion_price(3), 10},
        {"empty result amount", json_resource::result_amount(3), -1},
        {"reward type", json_resource::reward_type(4), S("unit")},
        {"type", json_resource::type(5), S("other")},
        {"the id column is stored too", json_resource::data.at(4).at("id").AsInt(), 4},
        {"name", json_resource::name(0), S("Name")},
        {"box report", Logged("BOX IDS COUNT : 1 | 4"), true},
    });
}

// Unlike an empty part weight, an empty gacha level does get a tier: stone 2 is filed under -1,
// which gives the tier order 2, -1, 1. The highest tier stays 2, and the skipped repeat adds
// neither a tier nor an "air" entry. The line logged for a name is searched after name(1) has been
// called in the same list, so the order of those two cases matters.
TEST(Tables, MagicStone) {
    LoadTables();
    // The kind of a grade is chosen by what its cell holds. Grade 1 is a skill with id 7, and
    // grade 2 is a stat, whose skill id is -1 although it has upgrade id 3. At grade 3 an upgrade
    // takes precedence over a skill, and grade 5, with no cell, falls back to "stat".
    Check({
        {"rows", Ints(Keys(json_magicstone::data)), Ints({1, 2, 3})},
        {"tiers in load order, empty under -1", Ints(Keys(json_magicstone::ids_byGachaLevelId)),
         Ints({2, -1, 1})},
        {"tier 2", Ints(json_magicstone::ids_byGachaLevelId.at(2)), Ints({1})},
        {"highest tier; the skipped repeat adds nothing", json_magicstone::gacha_level_id_max, 2},
        {"fire stones", Ints(json_magicstone::getIds_byAttributeType("fire")), Ints({1, 3})},
        {"no air stone from the skipped repeat", Ints(json_magicstone::getIds_byAttributeType("air")),
         Ints({})},
        {"ice stones", Ints(json_magicstone::getIds_byAttributeType("ice")), Ints({2})},
        {"skill kind", json_magicstone::skill_type(1, 1), S("skill")},
        {"skill id", json_magicstone::skill_id(1, 1), 7},
        {"stat kind", json_magicstone::skill_type(1, 2), S("stat")},
        {"stat id", json_magicstone::skill_id(1, 2), -1},
        {"stat grade still has an upgrade id", json_magicstone::upgrade_id_grade(1, 2), 3},
        {"upgrade wins over skill", json_magicstone::skill_type(1, 3), S("upgrade")},
        {"no cell is a stat grade", json_magicstone::skill_type(1, 5), S("stat")},
        {"attribute", json_magicstone::attribute(2), S("ice")},
        {"attribute name", json_magicstone::attribute_name(1), S("Text ##")},
        {"gacha level", json_magicstone::gacha_level(2), -1},
        {"rate", json_magicstone::stat_amount(1), 0.05f},
        {"amount", json_magicstone::increase_type(2), S("amount")},
        {"name", json_magicstone::name(1), S("Name")},
        {"name debug line", Logged("----------------------- magic stone id : 1"), true},
        {"report counts rows", Logged("json MAGIC STONE complete : 3ea"), true},
    });
}

// A missing row and an empty cell can answer differently, and callers may rely on that. An unknown
// quest has target 0 where an empty cell gives -1, and a wave of an unknown map type has 0 waves
// where an empty cell gives -1. The shop cooltime is 86400 in both situations. Unit cards keep
// their three slots even for an unknown unit, so indexing them needs no check for the row.
TEST(Tables, MissingRowsAnswerTheirFallbackAndLog) {
    LoadTables();
    // Drops the messages from loading, so the ones expected below can come just from the lookups
    // in this test.
    engine::ClearLog();
    Check({
        {"unit hp", json_unit::hp(404), 0.0f},
        {"unit name", json_unit::name(404), S("")},
        {"unit upgrade id", json_unit::upgrade_id_level(404), -1},
        {"unit cards are empty slots", static_cast<int>(json_unit::getIngame_upgradeCards(404).size()), 3},
        {"wave of a map type without rows", json_wave::wave_max("boss", 0), 0},
        {"enemy skills", Texts(json_zombie::skills(404)), Texts({})},
        {"resource key", json_resource::key(404), S("")},
        {"shop cooltime", json_shop::cooltime(404), 86400},
        {"quest target", json_quest::target_value(404), 0},
    });
    EXPECT_TRUE(engine::LogContains("json_unit: no row with id 404"));
    // The lookup stops at the map type, so the message names "boss" and not the stage id.
    EXPECT_TRUE(engine::LogContains("json_wave: no map type \"boss\""));
    EXPECT_TRUE(engine::LogContains("json_zombie: no row with id 404"));
    EXPECT_TRUE(engine::LogContains("json_shop: no row with id 404"));
}

// Checks the side lists because they would show leftovers: a load that appended without clearing
// would give 0, 7, 9, 0, 7, 9 for the units. Rows kept by id would hide it, since a repeated id is
// skipped.
TEST(Tables, ASecondLoadStartsFromEmptyTables) {
    LoadTables();
    LoadTables();
    EXPECT_EQ(json_unit::ids_unit, (std::vector<int>{0, 7, 9}));
    // Looks inside a tier, because old entries could survive there even if the set of tiers looked
    // right.
    EXPECT_EQ(json_part::ids_byWeight.at(2), (std::vector<int>{1}));
    EXPECT_EQ(json_quest::ids_adwatch, (std::vector<int>{5, 8}));
}

}  // namespace

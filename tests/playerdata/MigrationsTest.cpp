// The dated migrations on fixture saves of older versions: each group reaches the current key
// set with the exact value kinds, a second start changes nothing more and grants nothing
// twice, failures end the run or one started step, and the run's forms.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "backend/zavod_resource.h"
#include "core/prefs.h"
#include "economy/EconomyGame.h"
#include "game/userData_fix.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_playerStats.h"
#include "playerdata/userData_stats.h"
#include "playerdata/userData_transfer.h"
#include "sheets/json_unit.h"

namespace qm {
// Readable values in failure messages.
void PrintTo(const Value& v, std::ostream* os) {
    // Placed in the namespace of Value so that GoogleTest finds it by argument-dependent lookup.
    // The kind is made visible because the expectations depend on it: a Float 5 prints as 5f and a
    // String as "5", so a mismatch of kind alone does not print two equal texts.
    switch (v.kind()) {
        case Value::Kind::Int:
            *os << v.AsInt();
            break;
        case Value::Kind::Float:
            *os << v.AsFloat() << "f";
            break;
        case Value::Kind::String:
            *os << '"' << v.AsString() << '"';
            break;
        case Value::Kind::Bool:
            *os << (v.AsBool() ? "true" : "false");
            break;
        // The remaining kinds print only the name of their kind, so two different lists look alike
        // in a failure message.
        default:
            *os << Value::KindName(v.kind());
    }
}
}  // namespace qm

namespace {

using namespace qm;
using userData::ItemStats;
using Category = tsl::ordered_map<int, ItemStats>;

// Containers compared whatever their insertion order.
template <class Map>
auto Sorted(const Map& m) {
    return std::map<typename Map::key_type, typename Map::mapped_type>(m.begin(), m.end());
}
// The template above would reorder only the outer map and leave the inner ones in insertion order,
// which their comparison depends on. As a non-template overload this one is preferred for the item
// store and sorts both levels.
std::map<std::string, std::map<int, ItemStats>> Sorted(const userData::ItemStore& store) {
    std::map<std::string, std::map<int, ItemStats>> out;
    for (const auto& [category, items] : store) out[category] = {items.begin(), items.end()};
    return out;
}
// The same for decks, by kind and by deck number. The id lists stay vectors, since the order of
// the slots is part of a deck.
std::map<std::string, std::map<int, std::vector<int>>> Sorted(const userData::DeckRecord& decks) {
    std::map<std::string, std::map<int, std::vector<int>>> out;
    for (const auto& [kind, ids] : decks) out[kind] = {ids.begin(), ids.end()};
    return out;
}

// Every save group and record the migrations touch, to compare two moments.
struct Snapshot {
    // The order of these fields matters: Take fills them by position. Stats and enhance share a
    // type, as do items and pending, so swapping such a pair here without changing Take would
    // still compile and put each group under the wrong name.
    std::map<std::string, int> stats, enhance;
    std::map<std::string, std::string> sys;
    std::map<std::string, std::map<int, ItemStats>> items, pending;
    std::map<std::string, std::map<int, std::vector<int>>> decks;
    std::map<int, int> quest;
    // Compares field by field. As the fields are sorted maps, a migration that only changes the
    // order of keys does not count as a change.
    bool operator==(const Snapshot&) const = default;

    static Snapshot Take() {
        Snapshot s{Sorted(userData::data_player_stats), Sorted(userData::data_enhance),
                   Sorted(userData::data_sys),          Sorted(userData::data_myItems),
                   Sorted(userData::data_myItems_temp), Sorted(userData::data_decks),
                   Sorted(userData::data_quest)};
        s.stats.erase("COUNT_CALLNANOO");  // counts backend requests, not part of the save's form
        // Nothing reads "level_id_max", and a reload from storage re-types it as a float.
        for (auto* store : {&s.items, &s.pending})
            for (auto& [category, records] : *store)
                for (auto& [id, record] : records) record.erase("level_id_max");
        return s;
    }
};

class MigrationsTest : public qmtest::EconomyGame {
  protected:
    // Runs Fix and the main loop until every step, started ones included, has ended.
    void FixAndSettle() {
        // Fix can return while steps it started still wait for the backend. The frames that follow
        // let them finish, so the checks do not see a half-migrated state.
        userData_fix::Fix();
        game.Runtime().RunFrames(300);
    }
    // Takes readable resource names and turns each into the backend's code.
    void SetBalances(const std::map<std::string, int>& balances) {
        std::vector<services::ItemModel> items;
        for (const auto& [key, amount] : balances)
            items.push_back({zavod_resource::code(key), static_cast<double>(amount)});
        Balances(items);
    }
    // Reads the amount held by the backend, so that the grants are checked where they take effect
    // and not in a local record.
    int64_t Balance(const std::string& key) { return BackendBalance(zavod_resource::code(key)); }
    bool Queued(const std::string& group) {
        for (const auto& key : userData_transfer::que())
            if (key == group) return true;
        return false;
    }
    // Waits for the game's own notion of today, from which the expected dates are counted back.
    DateTime Today() { return Run(states::time->getToday()); }

    // A new player's groups, as the loader builds them for missing groups.
    void NewPlayer() {
        userData::data_player_stats = userData_playerStats::Get_default();
        userData::data_myItems = {{"unit", userData_default::get_new_myTowers()},
                                  {"lifetower", userData_default::get_new_myLifeTowers()}};
        userData::data_myItems_temp = {};
        userData::data_decks = {{"unit", userData_default::get_new_decks_unit()},
                                {"artifact", userData_default::get_new_decks_artifact()},
                                {"totem", userData_default::get_new_decks_totem()}};
        userData::data_quest = {};
        userData::data_enhance = {};
    }
};

// Player statistics of an older version: keys added since are missing, a retired one is there.
userData::IntRecord OldStats() {
    // Starts from the current defaults and takes keys away, so a key added to the defaults later
    // is part of this old save too, unless it is also listed below.
    userData::IntRecord r = userData_playerStats::Get_default();
    for (const char* added :
         {"map_infinite", "install_date_estimated", "purchased_count", "is_received_referral_reward",
          "is_used_my_referralcode", "map_tiny", "selected_map_tiny_stage_id", "map_boss",
          "selected_map_boss_stage_id", "SELECTED_LIFETOWER_ID"})
        r.erase(added);
    // The six plain slots, 0 to 5, are missing in the old form and have to be added back.
    for (int slot = 0; slot < 6; ++slot) r.erase("LIFE_TOWER_SLOT_" + std::to_string(slot));
    r["map_general"] = 4;
    // This key is not among the current defaults, so the migrations have to remove it. It also
    // serves below as a sign of whether the later steps ran.
    r["base_deco_id"] = 3;
    r["is_referralcode_generated"] = 1;
    // Stone 7 is among the magic stones of the old save, so this entry survives. No stone 900
    // exists there, so the entry for slot 2_3 has to disappear.
    r["LIFE_TOWER_SLOT_0_0"] = 7;    // an owned stone
    r["LIFE_TOWER_SLOT_2_3"] = 900;  // a stone the player no longer owns
    return r;
}

// One old save of every group the migrations bring forward.
void LoadOldSave() {
    // Fills memory directly and writes no files. On the second start this matters: a group found
    // in a local file can only have been put there by a migration.
    userData::data_player_stats = OldStats();
    userData::data_sys = {{"language", "en"}};
    userData::data_enhance = {{"enemy_slow_amount", 3}, {"atk", 2}};
    // The records cover different needs. Unit 5 already has the newer keys and must keep its
    // values; unit 3 has only its id and gets them all. Units 23 and 16 hold attack values to be
    // cleared, and 22 is retired. In unit 23's slots, part 12 will be renumbered, 5 stays valid,
    // 77 is owned by nobody and -1 is empty. Artifact 999 is unknown and has to go.
    userData::data_myItems = {
        {"unit", Category{{23,
                           {{"id", 23},
                            {"atk", 5.0f},
                            {"cool_atk", 1.0f},
                            {"part_slot_0", 12},
                            {"part_slot_1", 5},
                            {"part_slot_2", 77},
                            {"part_slot_3", -1}}},
                          {5,
                           {{"id", 5},
                            {"enemy_slow_amount", 0.3f},
                            {"bullet_count", 2},
                            {"stun", 0.0f},
                            {"produce_life", 0.0f},
                            {"produce_gem", 0.0f},
                            {"atk_double_chance", 0.1f}}},
                          {3, {{"id", 3}}},
                          {16, {{"id", 16}, {"atk", 9.0f}}},
                          {11, {{"id", 11}}},
                          {22, {{"id", 22}}}}},
        {"artifact", Category{{1, {{"id", 1}}}, {999, {{"id", 999}}}}},
        {"part",
         Category{{12, {{"id", 12}, {"equipped", true}, {"stat_type", "range"}, {"stat_amount", 5.0f}}},
                  {40, {{"id", 12}, {"stat_type", "atk"}, {"stat_amount", 2.0f}}},
                  {5, {{"id", 5}, {"stat_type", "range"}, {"stat_amount", 0.08f}}}}},
        {"magicstone", Category{{3, {{"type", "magicstone"}, {"grade_id", 1}}}, {7, {{"stone_id", 2}}}}}};
    // The pending unit keyed 0 stays pending, the one keyed -1 is dropped, and the pending part
    // moves in with the owned parts.
    userData::data_myItems_temp = {
        {"unit", Category{{0, {{"id", 6}}}, {-1, {{"id", 7}}}}},
        {"part", Category{{2, {{"id", 3}, {"stat_type", "atk"}, {"stat_amount", 1.0f}}}}}};
    // Deck 0 holds the retired unit 22 and an empty slot; deck 1 and the empty artifact deck must
    // come through unchanged.
    userData::data_decks = {{"unit", {{0, {22, 0, 6, 7, -1}}, {1, {10, 0, 6, 7, 8}}}},
                            {"artifact", {{0, {-1, -1, -1, -1, -1}}}}};
    // Quest 999 does not exist any more. Quest 37 is present with 0, which must not be mistaken
    // for a missing entry.
    userData::data_quest = {{36, 1}, {37, 0}, {999, 3}, {4, 1}};
}

TEST_F(MigrationsTest, NewPlayerPassesUnchanged) {
    NewPlayer();
    // These are the five settings the migrations add to a save that misses them. They are given
    // here so that the run has nothing left to fill in.
    userData::data_sys = {{"source_battle", "0"},
                          {"inapp_purchase_count", "0"},
                          {"is_minimap", "f"},
                          {"last_logined_date", "20260101000000"},
                          {"last_shop_date", "20250922000000"}};
    // Taken before the run and compared with a second snapshot after it, so a key added, dropped
    // or changed in kind fails the test.
    const Snapshot before = Snapshot::Take();
    FixAndSettle();
    EXPECT_EQ(Snapshot::Take(), before);
    EXPECT_EQ(Changes(), std::vector<std::string>{});  // balances read, none changed
    EXPECT_TRUE(userData_transfer::que().empty());
}

TEST_F(MigrationsTest, OldSaveReachesTheCurrentKeySetOnceAndGrantsOnce) {
    // The days since joining. The missing last login date is derived from it and is expected to be
    // today minus 3 days.
    zavod::userInfo["joinPeriod"] = "3";
    // The same flag also exists as a preference of its own. After the run it must be in the
    // statistics only, with the preference removed.
    prefs::Set_data("is_referralcode_generated", "int", Value(1));
    SetBalances({{"stone_legend", 2},
                 {"stone_epic", 0},
                 {"stone_rare", 3},
                 {"powder_stone_legend", 0},
                 {"powder_stone_epic", 4},
                 {"powder_stone_rare", 0},
                 {"stone_unique", 10},
                 {"powder_stone_unique", 1},
                 {"gem", 100}});
    LoadOldSave();
    FixAndSettle();

    const DateTime today = Today();
    // The expected statistics are the defaults plus the values the player had. The retired key and
    // the slot with the unowned stone are left out, so either of them surviving would fail the
    // comparison.
    userData::IntRecord stats = userData_playerStats::Get_default();
    stats["map_general"] = 4;
    stats["is_referralcode_generated"] = 1;
    stats["LIFE_TOWER_SLOT_0_0"] = 7;
    // The grant is counted once among the economy counters, which are no part of the form.
    EXPECT_EQ(userData::amount_source_gem(), 10000);
    for (const char* counter : {"source_gem", "SOURCE_GEM"}) userData::data_player_stats.erase(counter);
    EXPECT_EQ(Snapshot::Take().stats, Sorted(stats));
    EXPECT_FALSE(prefs::Is("is_referralcode_generated"));
    // The language was already set and stays. The five other settings are new, and the last shop
    // date is put 100 days back.
    EXPECT_EQ(Sorted(userData::data_sys), (std::map<std::string, std::string>{
                                              {"language", "en"},
                                              {"source_battle", "0"},
                                              {"inapp_purchase_count", "0"},
                                              {"last_logined_date", tool::DateTimeToStr(today.AddDays(-3))},
                                              {"is_minimap", "f"},
                                              {"last_shop_date", tool::DateTimeToStr(today.AddDays(-100))}}));
    // The old research key stays beside the new one, which takes over its level 3.
    EXPECT_EQ(Sorted(userData::data_enhance),
              (std::map<std::string, int>{{"enemy_slow_amount", 3}, {"atk", 2}, {"enemy_speed_reduce", 3}}));

    // Unique ids: 0 (pending unit), 2 (pending part), 5, 7, 12 and 40 are taken, so the stone
    // keyed 3 gets 1, the part keyed 12 gets 3 (the stone's old key is free by then) and the
    // pending part 4.
    const ItemStats unit3{{"id", 3},
                          {"enemy_slow_amount", 0.0f},
                          {"bullet_count", 1},
                          {"stun", 0.5f},
                          {"produce_life", json_unit::produce_life(3)},
                          {"produce_gem", json_unit::produce_gem(3)}};
    // Values already present win over the defaults: unit 5 keeps 0.3, 2 and 0.1. In unit 23, slot
    // 0 follows its part from key 12 to key 3, slot 1 keeps 5, and slot 2 is emptied because
    // nobody owns part 77. Unit 22 is gone altogether.
    const std::map<int, ItemStats> units = {{23,
                                             {{"id", 23},
                                              {"atk", 0.0f},
                                              {"cool_atk", 0.0f},
                                              {"part_slot_0", 3},
                                              {"part_slot_1", 5},
                                              {"part_slot_2", -1},
                                              {"part_slot_3", -1},
                                              {"enemy_slow_amount", 0.2f},
                                              {"bullet_count", 1},
                                              {"stun", json_unit::stun(23)},
                                              {"produce_life", json_unit::produce_life(23)},
                                              {"produce_gem", json_unit::produce_gem(23)}}},
                                            {5,
                                             {{"id", 5},
                                              {"enemy_slow_amount", 0.3f},
                                              {"bullet_count", 2},
                                              {"stun", 0.0f},
                                              {"produce_life", 0.0f},
                                              {"produce_gem", 0.0f},
                                              {"atk_double_chance", 0.1f}}},
                                            {3, unit3},
                                            {16,
                                             {{"id", 16},
                                              {"atk", 0.0f},
                                              {"enemy_slow_amount", 0.0f},
                                              {"bullet_count", 1},
                                              {"stun", json_unit::stun(16)},
                                              {"produce_life", json_unit::produce_life(16)},
                                              {"produce_gem", json_unit::produce_gem(16)}}},
                                            {11,
                                             {{"id", 11},
                                              {"enemy_slow_amount", 0.0f},
                                              {"bullet_count", 1},
                                              {"stun", json_unit::stun(11)},
                                              {"produce_life", json_unit::produce_life(11)},
                                              {"produce_gem", json_unit::produce_gem(11)},
                                              {"atk_double_chance", 0.2f}}}};
    // A range of 5.0 is scaled by 0.01, while 0.08 is already in the new scale and stays. The
    // product is written out because the floats are compared exactly. The scaled value falls under
    // the same rule at the next start and is not scaled again. An attack amount of 2.0 is left as
    // it is.
    const std::map<int, ItemStats> parts = {
        {3, {{"id", 12}, {"stat_type", "range"}, {"stat_amount", 5.0f * 0.01f}, {"bullet_count", 1}}},
        {40, {{"id", 12}, {"stat_type", "atk"}, {"stat_amount", 2.0f}, {"bullet_count", 1}}},
        {5, {{"id", 5}, {"stat_type", "range"}, {"stat_amount", 0.08f}, {"bullet_count", 1}}},
        {4, {{"id", 3}, {"stat_type", "atk"}, {"stat_amount", 1.0f}, {"bullet_count", 1}}}};
    // The stone that moved from key 3 to key 1 still carries 3 as its stone_id and id, the number
    // it was keyed by. Stone 7 keeps its key and its stone_id 2, which is repeated as id.
    const std::map<int, ItemStats> stones = {
        {1, {{"type", "magicstone"}, {"grade_id", 1}, {"bullet_count", 1}, {"stone_id", 3}, {"id", 3}}},
        {7, {{"stone_id", 2}, {"bullet_count", 1}, {"id", 2}}}};
    // Artifact 999 is dropped; artifact 1 gains a grade and a level of 0.
    const std::map<int, ItemStats> artifacts = {
        {1, {{"id", 1}, {"bullet_count", 1}, {"grade_id", 0}, {"level_id", 0}}}};

    struct Group {
        const char* name;
        std::map<int, ItemStats> expected;
    };
    const Group groups[] = {
        {"unit", units}, {"part", parts}, {"magicstone", stones}, {"artifact", artifacts}};
    // A sorted copy that is not const, because the lookups below use operator[]. A missing
    // category would be compared as an empty one and fail.
    auto items = Sorted(userData::data_myItems);
    for (const Group& g : groups) EXPECT_EQ(items[g.name], g.expected) << g.name;
    ASSERT_TRUE(items["lifetower"].contains(100));
    EXPECT_EQ(items["lifetower"][100].at("id"), Value(100));
    // The four groups compared above and the life tower, so no further category was added or left
    // behind.
    EXPECT_EQ(items.size(), 5u);
    // Only the unit keyed 0 is left, with the newer key added. The part category has gone as well,
    // not just its record.
    EXPECT_EQ(Sorted(userData::data_myItems_temp),
              (std::map<std::string, std::map<int, ItemStats>>{
                  {"unit", {{0, {{"id", 6}, {"atk_double_chance", 0.2f}}}}}}));
    // Removing 22 moves the other slots of deck 0 one place to the left, the empty one included,
    // and the place freed at the end gets 8, a unit the deck did not hold.
    EXPECT_EQ(Sorted(userData::data_decks), (std::map<std::string, std::map<int, std::vector<int>>>{
                                                {"unit", {{0, {0, 6, 7, -1, 8}}, {1, {10, 0, 6, 7, 8}}}},
                                                {"artifact", {{0, {-1, -1, -1, -1, -1}}}}}));
    // Quest 41 (clear general stage 1) is credited; 37 keeps its 0, 38 and 39 take 36's progress.
    EXPECT_EQ(Sorted(userData::data_quest),
              (std::map<int, int>{{36, 1}, {37, 0}, {38, 1}, {39, 1}, {4, 1}, {41, 1}}));

    // The stones add up to 10 + 2 + 0 + 3 = 15 and the powders to 1 + 0 + 4 + 0 = 5. The gems are
    // 100 plus the 10000 paid for unit 22.
    const std::map<std::string, int64_t> balances = {
        {"stone_legend", 0}, {"stone_epic", 0},    {"stone_rare", 0},         {"powder_stone_epic", 0},
        {"gem", 10100},      {"stone_unique", 15}, {"powder_stone_unique", 5}};
    for (const auto& [key, amount] : balances) EXPECT_EQ(Balance(key), amount) << key;
    for (const char* group : {"my_items", "my_items_temp", "decks", "quest"})
        EXPECT_TRUE(Queued(group)) << group;

    // The next start: the groups the migrations saved come from their local files, the others
    // in their old form again. The run brings them to the same state and grants nothing.
    const Snapshot first = Snapshot::Take();
    // Puts every group back into its old form first; the loop then replaces the four saved groups
    // with what their files hold. Statistics, settings and research stay old, as if the device had
    // been stopped before they were saved.
    LoadOldSave();
    for (const char* group : {"my_items", "my_items_temp", "decks", "quest"}) {
        // Each group is emptied before its load, so that nothing from the old form can pass for
        // loaded data.
        if (std::string(group) == "my_items") userData::data_myItems.clear();
        if (std::string(group) == "my_items_temp") userData::data_myItems_temp.clear();
        if (std::string(group) == "decks") userData::data_decks.clear();
        if (std::string(group) == "quest") userData::data_quest.clear();
        // A non-empty result shows that the first run really left a file. The load also puts the
        // group back into memory for the next run.
        EXPECT_FALSE(Run(userData_transfer::Load(group)).json.empty()) << group;
    }
    // Forgets the requests of the first run, so that the check for no changes looks at the second
    // run alone.
    recorder->sent.clear();
    FixAndSettle();
    // The statistics were replaced by the old form, so the counter starts fresh and 0 means that
    // nothing was paid. The saved items no longer contain unit 22, which is what the payment
    // depends on.
    EXPECT_EQ(userData::amount_source_gem(), 0);
    const Snapshot second = Snapshot::Take();
    EXPECT_EQ(second.items, first.items);
    EXPECT_EQ(second.pending, first.pending);
    EXPECT_EQ(second.decks, first.decks);
    EXPECT_EQ(second.stats, first.stats);
    EXPECT_EQ(second.sys, first.sys);
    EXPECT_EQ(second.enhance, first.enhance);
    EXPECT_EQ(second.quest, first.quest);
    EXPECT_EQ(Changes(), std::vector<std::string>{});
    for (const auto& [key, amount] : balances) EXPECT_EQ(Balance(key), amount) << key;
}

TEST_F(MigrationsTest, RetiredUnitLeavesEveryDeckAndIsPaidOnce) {
    // The deck and the payment are independent: the unit leaves a deck whether or not it is owned,
    // but only an owned one is paid for. The freed last place gets a unit not yet in the deck, 8
    // beside 0, 6 and 7, or 0 when the deck has nothing but empty slots.
    struct Case {
        const char* name;
        bool owned;
        std::vector<int> deck, expected;
        int64_t gems;
    } cases[] = {
        {"owned, deck with empties", true, {22, 0, 6, 7, -1}, {0, 6, 7, -1, 8}, 10100},
        {"not owned, deck of one", false, {22, -1, -1, -1, -1}, {-1, -1, -1, -1, 0}, 100},
        {"owned, deck without it", true, {10, 0, 6, 7, 8}, {10, 0, 6, 7, 8}, 10100},
        {"not owned, deck without it", false, {10, 0, 6, 7, 8}, {10, 0, 6, 7, 8}, 100},
    };
    for (const Case& c : cases) {
        SetBalances({{"gem", 100}});
        userData::data_myItems = {{"unit", Category{{0, {{"id", 0}}}}}};
        if (c.owned) userData::data_myItems["unit"][22] = {{"id", 22}};
        userData::data_decks = {{"unit", {{2, c.deck}}}};
        // Earlier rows leave their groups queued, which would hide whether this row queued
        // anything.
        userData_transfer::que().clear();
        bool savedBeforeGrant = false;
        // Called for each backend request. At the moment of the payment it notes whether the items
        // without the unit are already queued. Paying first would let a stop in between leave the
        // unit in the save and pay for it again at the next start.
        recorder->rewrite = [&](const std::string& call, services::Answer&) {
            if (call == "Charge") savedBeforeGrant = Queued("my_items");
        };
        Run(userData_fix::Fix_20250515());
        // The hook refers to a local of this loop pass, so it must be taken out before the pass
        // ends.
        recorder->rewrite = nullptr;
        EXPECT_EQ(userData::data_decks["unit"][2], c.expected) << c.name;
        EXPECT_FALSE(userData::data_myItems["unit"].contains(22)) << c.name;
        EXPECT_EQ(Balance("gem"), c.gems) << c.name;
        // Without the unit no payment is requested, the hook never sees one, and the flag stays
        // false.
        EXPECT_EQ(savedBeforeGrant, c.owned) << c.name;
        // A deck that did not change must not cause a save.
        EXPECT_EQ(Queued("decks"), c.deck != c.expected) << c.name;
    }
}

// One request sets every balance the merge moves, so a refusal or a kill at any moment leaves
// the old balances or the merged ones; the next start moves what is left, once.
TEST_F(MigrationsTest, GradeStonesMoveInOneRequestAndNeverTwice) {
    struct Case {
        const char* name;
        std::map<std::string, int> before;
        // Null means that the request goes through; otherwise the text is the fault given to it.
        const char* failingPut;  // a fault injected into the request, or none
        std::map<std::string, int64_t> after;
        // The balance-changing requests expected from the first run. A single entry shows that all
        // the balances moved together, and an empty list that a merge with nothing to move sends
        // none.
        std::vector<std::string> changes;
    } cases[] = {
        {"stones merged, epic left alone",
         {{"stone_legend", 2}, {"stone_epic", 0}, {"stone_rare", 3}, {"stone_unique", 1}},
         nullptr,
         {{"stone_legend", 0}, {"stone_rare", 0}, {"stone_unique", 6}},
         {"Put"}},
        {"nothing to move",
         {{"stone_legend", 0}, {"powder_stone_rare", 0}, {"stone_unique", 1}},
         nullptr,
         {{"stone_unique", 1}},
         {}},
        {"a failed request moves nothing",
         {{"stone_legend", 2}, {"powder_stone_epic", 4}, {"stone_unique", 1}, {"powder_stone_unique", 0}},
         "connection reset",
         {{"stone_legend", 2}, {"stone_unique", 1}, {"powder_stone_epic", 4}, {"powder_stone_unique", 0}},
         {"Put"}},
    };
    for (const Case& c : cases) {
        // Every balance starts at 0 and the row then overwrites some of them, so no amount is
        // carried over from the row before.
        std::map<std::string, int> all = {{"stone_legend", 0},      {"stone_epic", 0},
                                          {"stone_rare", 0},        {"powder_stone_legend", 0},
                                          {"powder_stone_epic", 0}, {"powder_stone_rare", 0},
                                          {"stone_unique", 0},      {"powder_stone_unique", 0}};
        for (const auto& [key, amount] : c.before) all[key] = amount;
        SetBalances(all);
        if (c.failingPut) {
            backend().FaultNext("Currency.Put", c.failingPut);
            // Announced before the run, because the failed merge logs an error that is expected
            // here.
            game.ExpectError("FIX 20250119 MERGE FAIL");
        }
        Run(userData_fix::Fix_20250119());
        for (const auto& [key, amount] : c.after) EXPECT_EQ(Balance(key), amount) << c.name << " " << key;
        EXPECT_EQ(Changes(), c.changes) << c.name;

        // The next start, after the run ended at whatever point: the whole sum once, then nothing.
        int64_t stones = 0, powders = 0;
        for (const char* key : {"stone_legend", "stone_epic", "stone_rare", "stone_unique"})
            stones += all[key];
        for (const char* key :
             {"powder_stone_legend", "powder_stone_epic", "powder_stone_rare", "powder_stone_unique"})
            powders += all[key];
        // The first pass completes a merge that failed or finds nothing to do; the second shows
        // that repeating it adds nothing.
        for (int start = 0; start < 2; ++start) {
            Run(userData_fix::Fix_20250119());
            EXPECT_EQ(Balance("stone_unique"), stones) << c.name;
            EXPECT_EQ(Balance("powder_stone_unique"), powders) << c.name;
            for (const char* key : {"stone_legend", "stone_epic", "stone_rare", "powder_stone_legend",
                                    "powder_stone_epic", "powder_stone_rare"})
                EXPECT_EQ(Balance(key), 0) << c.name << " " << key;
        }
    }
}

// Calls the one step directly, so the quests credited here cannot come from another migration.
TEST_F(MigrationsTest, QuestCatchUpCreditsClearedStageQuestsOnce) {
    struct Case {
        const char* name;
        // The highest cleared stage of each map, counted from 0, with -1 for none. A value of 1 is
        // therefore stage 2 and 19 is stage 20. A value of 0 is not enough for a credit.
        int general, tiny;
        std::map<int, int> quests;
    } cases[] = {
        {"nothing cleared", -1, -1, {}},
        {"only the first stage of each map", 0, 0, {}},
        {"stage 2 of each map", 1, 1, {{41, 1}, {45, 1}}},
        // Daily, weekly and repeat quests that count every clear are not credited.
        {"tiny stage 20", -1, 19, {{45, 1}, {46, 1}, {47, 1}, {48, 1}, {49, 1}}},
    };
    for (const Case& c : cases) {
        userData::data_player_stats = userData_playerStats::Get_default();
        userData::data_player_stats["map_general"] = c.general;
        userData::data_player_stats["map_tiny"] = c.tiny;
        userData::data_quest.clear();
        // Emptied before each of the two runs, so that every check of the queue speaks for one
        // run.
        userData_transfer::que().clear();
        Run(userData_fix::Fix_20250201());
        EXPECT_EQ(Sorted(userData::data_quest), c.quests) << c.name;
        EXPECT_EQ(Queued("quest"), !c.quests.empty()) << c.name;

        userData_transfer::que().clear();
        // The quests are already credited, so their progress must stay at 1 and no new save may be
        // queued.
        Run(userData_fix::Fix_20250201());
        EXPECT_EQ(Sorted(userData::data_quest), c.quests) << c.name << ", second start";
        EXPECT_FALSE(Queued("quest")) << c.name << ", second start";
    }
}

// The new key ends with the larger of the two levels: 3 against 1 gives 3, and 3 against 5 stays
// 5. Without the old key the new one is left alone, and the old key is kept in every row.
TEST_F(MigrationsTest, ResearchKeyIsCarriedOver) {
    struct Case {
        userData::IntRecord before;
        std::map<std::string, int> after;
    } cases[] = {
        {{{"enemy_slow_amount", 3}}, {{"enemy_slow_amount", 3}, {"enemy_speed_reduce", 3}}},
        {{{"enemy_slow_amount", 3}, {"enemy_speed_reduce", 1}},
         {{"enemy_slow_amount", 3}, {"enemy_speed_reduce", 3}}},
        {{{"enemy_slow_amount", 3}, {"enemy_speed_reduce", 5}},
         {{"enemy_slow_amount", 3}, {"enemy_speed_reduce", 5}}},
        {{{"enemy_speed_reduce", 1}}, {{"enemy_speed_reduce", 1}}},
    };
    for (const Case& c : cases) {
        userData::data_enhance = c.before;
        userData_fix::Fix_20250207();
        EXPECT_EQ(Sorted(userData::data_enhance), c.after);
    }
}

TEST_F(MigrationsTest, AFailureEndsTheRunOrOnlyItsStartedStep) {
    struct Case {
        const char* name;
        // Run after the old save is in place, so it damages exactly one thing that a step relies
        // on.
        std::function<void()> breakIt;
        const char* error;
        bool laterStepsRan;  // Fix_20250408 and after
    } cases[] = {
        {"an immediate step meets an int stat",
         [] {
             userData::data_myItems["part"] = Category{{9, {{"stat_type", "range"}, {"stat_amount", 5}}}};
         },
         "Fix_20250222 failed: part 9: \"stat_amount\" holds", false},
        {"a started step meets a missing key", [] { userData::data_player_stats.erase("map_general"); },
         "Fix_20250201 failed: the player statistics have no \"map_general\"", true},
    };
    for (const Case& c : cases) {
        // Replaces the groups as a whole, so the life tower and the statistics changed by the row
        // before do not decide this one.
        LoadOldSave();
        c.breakIt();
        game.ExpectError(c.error);
        FixAndSettle();
        // Steps before the failure keep their changes.
        EXPECT_EQ(userData::data_myItems["unit"][23].at("enemy_slow_amount"), Value(0.2f)) << c.name;
        EXPECT_EQ(userData::data_enhance.at("enemy_speed_reduce"), 3) << c.name;
        // Two opposite signs of the later steps: they add the life tower category and remove the
        // retired key. When the run ended early, the category is missing and the key is still
        // there.
        EXPECT_EQ(userData::data_myItems.contains("lifetower"), c.laterStepsRan) << c.name;
        EXPECT_EQ(userData::data_player_stats.contains("base_deco_id"), !c.laterStepsRan) << c.name;
    }
}

TEST_F(MigrationsTest, StartedStepsGoOnAfterFixReturns) {
    // The stones give the merge something to send, so one started step really has to wait for an
    // answer.
    SetBalances({{"stone_legend", 2}, {"stone_unique", 0}});
    LoadOldSave();
    userData::data_myItems["unit"].erase(22);   // no grant: nothing in the run itself waits
    userData::data_myItems.erase("part");       // no part save
    userData::data_myItems_temp.erase("part");  // no pending-part save
    // Present from the start, so no step has to derive it from today's date as it does for the old
    // save.
    userData::data_sys["last_logined_date"] = "20260101000000";
    userData_fix::Fix();

    // Fix has returned: the started steps that never wait are done, the run went on to its end,
    // and the stone merge waits for the backend.
    EXPECT_EQ(userData::data_player_stats.at("map_tiny"), -1);
    EXPECT_EQ(userData::data_myItems["unit"][3].at("stun"), Value(0.5f));
    EXPECT_EQ(userData::data_quest.at(41), 1);
    EXPECT_TRUE(userData::data_myItems["lifetower"].contains(100));
    EXPECT_FALSE(userData::data_player_stats.contains("LIFE_TOWER_SLOT_2_3"));
    // The merged balance appears only once the backend has handled the request, so it is still the
    // starting 0.
    EXPECT_EQ(Balance("stone_unique"), 0);

    // The frames let the waiting merge finish. It then moves the 2 legend stones, and 0 + 2 gives
    // 2.
    game.Runtime().RunFrames(300);
    EXPECT_EQ(Balance("stone_unique"), 2);
    EXPECT_EQ(Balance("stone_legend"), 0);
}

}  // namespace

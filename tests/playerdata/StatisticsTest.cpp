// The player statistics record: a new player's defaults, the case rule of the counters, the
// presence flags, and the userData accessors over the record.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "playerdata/userData.h"
#include "playerdata/userData_playerStats.h"
#include "playerdata/userData_stats.h"

using namespace qm;
namespace ps = qm::userData_playerStats;

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// Lists the entries in the record's own order, so the comparisons below also fail on a key in the
// wrong place.
Entries Stats() {
    return {userData::data_player_stats.begin(), userData::data_player_stats.end()};
}
// Replaces the whole record, which is global, so that nothing from an earlier row or test remains.
void SetStats(const Entries& e) {
    userData::data_player_stats = userData::IntRecord(e.begin(), e.end());
}

TEST(PlayerStats, ANewPlayerHasExactlyTheThirtyDefaultKeys) {
    // The comparison is exact in keys, values and order, so a new default has to be added here at
    // its own position. The starting values differ between similar keys: map_general, map_boss and
    // map_tiny begin at -1, but map_rank, map_hell and map_infinite at 0, and the tower slots at
    // -1.
    const Entries expected = {
        {"level_id", 0},
        {"exp", 0},
        {"selected_map_general_stage_id", 0},
        {"selected_map_tiny_stage_id", 0},
        {"selected_map_boss_stage_id", 0},
        {"selected_map_hell_stage_id", 0},
        {"selected_unit_deck_id", 0},
        {"selected_artifact_deck_id", 0},
        {"selected_totem_deck_id", 0},
        {"SELECTED_LIFETOWER_ID", 100},
        {"LIFE_TOWER_SLOT_0", -1},
        {"LIFE_TOWER_SLOT_1", -1},
        {"LIFE_TOWER_SLOT_2", -1},
        {"LIFE_TOWER_SLOT_3", -1},
        {"LIFE_TOWER_SLOT_4", -1},
        {"LIFE_TOWER_SLOT_5", -1},
        {"map_general", -1},
        {"map_boss", -1},
        {"map_rank", 0},
        {"map_hell", 0},
        {"map_infinite", 0},
        {"map_tiny", -1},
        {"is_show_offscreen_indicator", 1},
        {"is_back_to_base", 1},
        {"is_selection_multi", 0},
        {"is_move_short_touch", 1},
        {"install_date_estimated", 0},
        {"purchased_count", 0},
        {"is_used_my_referralcode", 0},
        {"is_received_referral_reward", 0},
    };
    userData::IntRecord r = ps::Get_default();
    EXPECT_EQ(Entries(r.begin(), r.end()), expected);
    EXPECT_EQ(ps::get_player_stats(), r);
}

// A counter is looked up in capitals first and in lower case second, and an entry found in lower
// case is renamed by that access. Setting source_gem to 5 in an empty record stores source_gem;
// the next GetValue answers 5 and leaves SOURCE_GEM. When both spellings exist, the capital one is
// used and the other stays as it is. Get_count skips all this: asked for COUNT_OPENBOX_UNIT, it
// answers 0 although the lower-case entry holds 4.
TEST(PlayerStats, CountersMoveFromLowerCaseToCapitalsOnTheirNextAccess) {
    struct Case {
        const char* name;
        Entries before;
        std::function<int()> act;  // answers what a read answered (0 for a write)
        int answer;
        // The whole record after the call, in order, so a stray second spelling is caught as well.
        Entries after;
    } cases[] = {
        {"a first write keeps the case passed",
         {},
         [] {
             ps::SetValue("source_gem", 5);
             return 0;
         },
         0,
         {{"source_gem", 5}}},
        {"a read moves it to capitals",
         {{"source_gem", 5}},
         [] { return ps::GetValue("source_gem"); },
         5,
         {{"SOURCE_GEM", 5}}},
        {"a write moves it to capitals",
         {{"sink_gem", 3}},
         [] {
             // The old entry has to go along with the write; otherwise the counter would exist
             // twice, with 3 and with 4.
             ps::SetValue("sink_gem", 4);
             return 0;
         },
         0,
         {{"SINK_GEM", 4}}},
        {"capitals win a read",
         {{"sink_gem", 3}, {"SINK_GEM", 7}},
         [] { return ps::GetValue("sink_gem"); },
         7,
         {{"sink_gem", 3}, {"SINK_GEM", 7}}},
        {"capitals take a write",
         {{"sink_gem", 3}, {"SINK_GEM", 7}},
         [] {
             // Here both spellings exist, so 8 goes to the capital entry and the lower-case 3 is
             // neither updated nor removed.
             ps::SetValue("sink_gem", 8);
             return 0;
         },
         0,
         {{"sink_gem", 3}, {"SINK_GEM", 8}}},
        {"an absent counter reads 0 and is not added",
         {},
         [] { return ps::GetValue("COUNT_BATTLE"); },
         0,
         {}},
        {"a capital name reads a lower-case entry",
         {{"count_battle", 2}},
         [] { return ps::GetValue("COUNT_BATTLE"); },
         2,
         {{"COUNT_BATTLE", 2}}},
        {"Get_count takes the exact key",
         {{"count_openbox_unit", 4}},
         [] { return ps::Get_count("COUNT_OPENBOX_UNIT"); },
         0,
         {{"count_openbox_unit", 4}}},
    };
    for (const auto& c : cases) {
        SetStats(c.before);
        EXPECT_EQ(c.act(), c.answer) << c.name;
        // Compared after reads as well as writes, because a read can rename an entry, while a read
        // of an absent counter must add none.
        EXPECT_EQ(Stats(), c.after) << c.name;
    }
}

// Ties each accessor to the exact spelling it passes on. Since a first write keeps that spelling,
// the stored key reveals it: the source and sink counters and count_openbox pass lower case, the
// others capitals. The userData rows check that those accessors reach the same keys as the ps
// ones.
TEST(PlayerStats, CounterPropertiesUseTheirKeys) {
    struct Case {
        // Getter and setter are overloads of one name, so a row repeats the name and these two
        // pointer types select which one is meant.
        int (*get)();
        void (*set)(int);
        const char* storedByFirstWrite;
    } cases[] = {
        {ps::amount_source_diamond, ps::amount_source_diamond, "source_diamond"},
        {ps::amount_source_gem, ps::amount_source_gem, "source_gem"},
        {ps::amount_sink_diamond, ps::amount_sink_diamond, "sink_diamond"},
        {ps::amount_sink_gem, ps::amount_sink_gem, "sink_gem"},
        {ps::count_openbox, ps::count_openbox, "count_openbox"},
        {ps::count_watch_ad, ps::count_watch_ad, "COUNT_WATCH_AD"},
        {ps::count_purchase, ps::count_purchase, "COUNT_PURCHASE"},
        {ps::count_battle, ps::count_battle, "COUNT_BATTLE"},
        {ps::count_callnanoo, ps::count_callnanoo, "COUNT_CALLNANOO"},
        {ps::pity_id_openbox_unit, ps::pity_id_openbox_unit, "PITY_ID_OPENBOX_UNIT"},
        {ps::count_openbox_unit, ps::count_openbox_unit, "COUNT_OPENBOX_UNIT"},
        {ps::count_openbox_magicstone, ps::count_openbox_magicstone, "COUNT_OPENBOX_MAGICSTONE"},
        {ps::count_openbox_magicstone_special, ps::count_openbox_magicstone_special,
         "COUNT_OPENBOX_MAGICSTONE_SPECIAL"},
        {ps::count_openbox_part, ps::count_openbox_part, "COUNT_OPENBOX_PART"},
        {ps::count_openbox_part_special, ps::count_openbox_part_special, "COUNT_OPENBOX_PART_SPECIAL"},
        {ps::adStamp, ps::adStamp, "AD_STAMP"},
        {ps::watchedAd_today, ps::watchedAd_today, "WATCHED_AD_TODAY"},
        {userData::count_battle, userData::count_battle, "COUNT_BATTLE"},
        {userData::amount_sink_gem, userData::amount_sink_gem, "sink_gem"},
        {userData::count_openbox_part, userData::count_openbox_part, "COUNT_OPENBOX_PART"},
        {userData::watchedAd_today, userData::watchedAd_today, "WATCHED_AD_TODAY"},
    };
    for (const auto& c : cases) {
        SetStats({});
        EXPECT_EQ(c.get(), 0) << c.storedByFirstWrite;
        c.set(4);
        // Has to come before the second read, which would move a lower-case key such as source_gem
        // to SOURCE_GEM. It also shows that the first read, made on an empty record, added
        // nothing.
        EXPECT_EQ(Stats(), (Entries{{c.storedByFirstWrite, 4}}));
        EXPECT_EQ(c.get(), 4) << c.storedByFirstWrite;
    }
}

// For these flags the key itself is the answer and its value is ignored. Setting true adds the key
// with 1 when it is absent and leaves a present value alone, so isRewarded_shopId4 stays 3.
// Setting false removes the key. Feedback is the exception: even false adds the mark, and nothing
// takes it away again.
TEST(PlayerStats, PresenceFlagsCountOnlyByTheirKey) {
    struct Case {
        const char* name;
        Entries before;
        std::function<void()> act;
        Entries after;
    } cases[] = {
        {"feedback set false still marks it",
         {},
         [] { ps::is_reported_feedback(false); },
         {{"IS_REPORTED_FEEDBACK", 1}}},
        {"feedback is never removed",
         {{"IS_REPORTED_FEEDBACK", 5}},
         [] { userData::is_reported_feedback(false); },
         {{"IS_REPORTED_FEEDBACK", 5}}},
        {"an unwatched step stays absent", {}, [] { ps::SetWatchedAd_shopId4(2, false); }, {}},
        {"a watched step twice is one key",
         {},
         [] {
             // The step is marked once through each namespace; both must land on one key, whose
             // value stays 1 instead of counting up.
             ps::SetWatchedAd_shopId4(2, true);
             userData::SetWatchedAd_shopId4(2, true);
         },
         {{"ISWATCHEDAD_2_SHOPID4", 1}}},
        {"a step is removed when unwatched",
         {{"ISWATCHEDAD_1_SHOPID4", 1}},
         [] { ps::SetWatchedAd_shopId4(1, false); },
         {}},
        {"the shop reward flag keeps a present value",
         {{"isRewarded_shopId4", 3}},
         [] { ps::isRewarded_shopId4(true); },
         {{"isRewarded_shopId4", 3}}},
        {"the shop reward flag is removed",
         {{"isRewarded_shopId4", 1}},
         [] { userData::isRewarded_shopId4(false); },
         {}},
    };
    for (const auto& c : cases) {
        SetStats(c.before);
        c.act();
        EXPECT_EQ(Stats(), c.after) << c.name;
    }
    // Zeros are used on purpose: a reader that looked at the value would answer false for all
    // three. Step 2 has no key and is the one that must read as unwatched.
    SetStats({{"ISWATCHEDAD_3_SHOPID4", 0}, {"isRewarded_shopId4", 0}, {"IS_REPORTED_FEEDBACK", 0}});
    EXPECT_TRUE(userData::IsWatchedAd_shopId4(3));  // presence, whatever the value
    EXPECT_FALSE(userData::IsWatchedAd_shopId4(2));
    EXPECT_TRUE(userData::isRewarded_shopId4());
    EXPECT_TRUE(userData::is_reported_feedback());
}

// These accessors have no fallback: a getter throws when its key is missing, unlike the counters,
// which answer 0. The record must therefore hold the default keys before they are used.
TEST(StatsAccessors, DirectKeysReadAndWriteTheRecord) {
    struct Case {
        int (*get)();
        void (*set)(int);
        const char* key;
    } cases[] = {
        {userData::level_id, userData::level_id, "level_id"},
        {userData::exp, userData::exp, "exp"},
        {userData::selected_stage_id_general, userData::selected_stage_id_general,
         "selected_map_general_stage_id"},
        {userData::selected_stage_id_tiny, userData::selected_stage_id_tiny, "selected_map_tiny_stage_id"},
        {userData::selected_stage_id_boss, userData::selected_stage_id_boss, "selected_map_boss_stage_id"},
        {userData::cleared_stage_id_general, userData::cleared_stage_id_general, "map_general"},
        {userData::cleared_stage_id_tiny, userData::cleared_stage_id_tiny, "map_tiny"},
        {userData::cleared_stage_id_boss, userData::cleared_stage_id_boss, "map_boss"},
    };
    for (const auto& c : cases) {
        // Starts again from the defaults, because the row before erased its key at the end.
        userData::data_player_stats = ps::Get_default();
        c.set(17);
        EXPECT_EQ(userData::data_player_stats.at(c.key), 17) << c.key;
        EXPECT_EQ(c.get(), 17) << c.key;
        // Takes away just the key under test, which proves that the getter depends on it and on no
        // other entry.
        userData::data_player_stats.erase(c.key);
        EXPECT_THROW(c.get(), std::out_of_range) << c.key;
    }
    // Uses the record left by the last row, in which map_infinite still has its default of 0. The
    // call hands back the value it stored.
    EXPECT_EQ(userData::Set_record("map_infinite", 125), 125);
    EXPECT_EQ(userData::getRecord("map_infinite"), 125);
    // This key is not among the defaults, so it has to be added before its accessor can be tried.
    userData::data_player_stats["base_deco_id"] = 2;
    EXPECT_EQ(userData::selected_base_deco_id(), 2);
}

// The switches are kept as 1 and 0 in the statistics. Turning one off writes 0 and keeps the key,
// which sets them apart from the presence flags, where false removes it.
TEST(StatsAccessors, BattleInputSwitchesAreTheirStatistics) {
    struct Case {
        bool (*get)();
        void (*set)(bool);
        const char* key;
    } cases[] = {{userData::isBackToBase, userData::isBackToBase, "is_back_to_base"},
                 {userData::isSelectionMulti, userData::isSelectionMulti, "is_selection_multi"},
                 {userData::isMoveShortTouch, userData::isMoveShortTouch, "is_move_short_touch"}};
    for (const auto& c : cases) {
        // The record starts empty, so this also shows that a setter adds its key when the defaults
        // are not loaded.
        SetStats({});
        c.set(true);
        EXPECT_EQ(Stats(), (Entries{{c.key, 1}}));
        EXPECT_TRUE(c.get()) << c.key;
        // Overwrites the 1 from before, so the list still has one entry and the getter must go by
        // its value, not its presence.
        c.set(false);
        EXPECT_EQ(Stats(), (Entries{{c.key, 0}}));
        EXPECT_FALSE(c.get()) << c.key;
    }
}

// These getters answer 0 or false for a missing key and also write that 0 into the record. A mere
// read thus changes what is later saved, unlike the counters, which add nothing when read.
TEST(StatsAccessors, DefaultingReadsAddTheirKey) {
    SetStats({});
    // The item id becomes part of the key: 7 gives count_purchased_item_7.
    EXPECT_EQ(userData::GetCount_purchased_item(7), 0);
    EXPECT_FALSE(userData::is_used_my_referralcode());
    EXPECT_FALSE(userData::is_received_referral_reward());
    // The keys appear in the order of the three reads above, so moving one of those lines changes
    // this list.
    EXPECT_EQ(Stats(), (Entries{{"count_purchased_item_7", 0},
                                {"is_used_my_referralcode", 0},
                                {"is_received_referral_reward", 0}}));
    userData::SetCount_purchased_item(7, 3);
    userData::is_used_my_referralcode(true);
    EXPECT_EQ(userData::GetCount_purchased_item(7), 3);
    EXPECT_TRUE(userData::is_used_my_referralcode());
    userData::is_used_my_referralcode(false);
    // Looks the key up with at(), which would throw if setting false had removed it; the flag has
    // to stay with 0.
    EXPECT_EQ(userData::data_player_stats.at("is_used_my_referralcode"), 0);
}

}  // namespace

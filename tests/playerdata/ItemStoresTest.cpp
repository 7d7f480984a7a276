// Owned and pending items, the magic-stone slots and the two id allocators.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "playerdata/Lobby_inventory_boxes.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "support/GameSheets.h"

using namespace qm;

namespace {

// The argument is the sheet id, which is separate from the unique id a test stores the record
// under. Later checks rely on the fixed grade 2, level 3 and hp 50.
userData::ItemStats Item(int id) {
    userData::ItemStats s;
    s["id"] = id;
    s["grade_id"] = 2;
    s["level_id"] = 3;
    s["hp"] = 50.0f;
    return s;
}

// The stores are global, so table tests call this before each case to keep entries of the previous
// one out of the result.
void ClearStores() {
    userData::data_myItems.clear();
    userData::data_myItems_temp.clear();
    userData::data_player_stats.clear();
    Lobby_inventory_boxes::uIds_temp.clear();
}

TEST(UniqueIds, TheNextItemIdIsTheLowestFreeOneOverEverySource) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> owned, pending;
        std::vector<int> reserved;
        // Owned parts and magic stones share one range with the pending items. With 0, 1 and 3
        // taken, the gap at 2 is used before 4. Owned units, life towers and artifacts do not
        // block an id, but the same categories do while pending. A pending totem blocks none,
        // which is why 5 is free in the fifth case.
        int expected;
    } cases[] = {
        {"nothing stored", {}, {}, {}, 0},
        {"owned parts 0, 1 and 3", {{"part", 0}, {"part", 1}, {"part", 3}}, {}, {}, 2},
        {"owned stones", {{"magicstone", 0}, {"magicstone", 1}}, {}, {}, 2},
        {"owned units are keyed by sheet id", {{"unit", 0}, {"lifetower", 1}, {"artifact", 2}}, {}, {}, 0},
        {"every pending category but totems",
         {},
         {{"unit", 0}, {"lifetower", 1}, {"artifact", 2}, {"part", 3}, {"magicstone", 4}, {"totem", 5}},
         {},
         5},
        {"the reserve list", {{"part", 0}}, {{"unit", 1}}, {2, 3}, 4},
    };
    for (const auto& c : cases) {
        ClearStores();
        for (const auto& [category, id] : c.owned) userData::data_myItems[category][id] = Item(id);
        for (const auto& [category, id] : c.pending) userData::data_myItems_temp[category][id] = Item(id);
        Lobby_inventory_boxes::uIds_temp = c.reserved;
        EXPECT_EQ(UniqueIds::get_newItemId(), std::optional<int>(c.expected)) << c.name;
        // An id is put on the reserve list as it is handed out, so the newest one is at the end.
        EXPECT_EQ(Lobby_inventory_boxes::uIds_temp.back(), c.expected) << c.name;
    }
}

TEST(UniqueIds, IdsHandedOutStayTakenUntilReleasedAfterStoring) {
    ClearStores();
    EXPECT_EQ(UniqueIds::get_newItemId(), 0);
    EXPECT_EQ(UniqueIds::get_newItemId(), 1);  // 0 is reserved though nothing was stored
    // A long run of grants that store, release and later lose their items never runs dry.
    for (int grant = 0; grant < 2 * UniqueIds::id_max; ++grant) {
        // Each pass gets 2, since 0 and 1 stay reserved from above. The loop runs for twice the
        // size of the range, so a single id lost per grant would exhaust it halfway or sooner.
        std::optional<int> id = UniqueIds::get_newItemId();
        ASSERT_TRUE(id) << "grant " << grant;
        // Stored before the release below: from then on the store keeps the id taken. Released
        // first, it would be free for the next request.
        userData::data_myItems_temp["part"][*id] = Item(1);
        std::vector<int> batch = {*id};
        UniqueIds::Release_reserved(batch);
        userData::data_myItems_temp["part"].erase(*id);
    }
    EXPECT_EQ(Lobby_inventory_boxes::uIds_temp, (std::vector<int>{0, 1}));
}

TEST(UniqueIds, AFullRangeRefusesInsteadOfHandingOutMinusOne) {
    ClearStores();
    // Takes every id but the last, so exactly one more can be handed out.
    for (int id = 0; id < UniqueIds::id_max - 1; ++id) userData::data_myItems["part"][id] = Item(1);
    EXPECT_EQ(UniqueIds::get_newItemId(), UniqueIds::id_max - 1);
    // The last id is not stored anywhere, but its reservation alone makes the range full.
    EXPECT_EQ(UniqueIds::get_newItemId(), std::nullopt);
    // The refused request adds nothing to the reserve list.
    EXPECT_EQ(Lobby_inventory_boxes::uIds_temp, (std::vector<int>{UniqueIds::id_max - 1}));

    // The second allocator keeps its own list and counts from 0, although the item ids are used
    // up.
    for (int i = 0; i < UniqueIds::id_max; ++i) ASSERT_EQ(UniqueIds::get_newId(), i);
    EXPECT_EQ(UniqueIds::get_newId(), std::nullopt);
    EXPECT_EQ(UniqueIds::ids.size(), static_cast<size_t>(UniqueIds::id_max));
}

TEST(UniqueIds, BattleIdsAreFreedAtTheNextRequestAfterTheirRelease) {
    for (int i = 0; i < 10; ++i) ASSERT_EQ(UniqueIds::get_newId(), i);
    UniqueIds::Remove_id(5);
    // Remove_id only notes the id for later: it is still in the list of taken ids until the next
    // request.
    EXPECT_NE(std::find(UniqueIds::ids.begin(), UniqueIds::ids.end(), 5), UniqueIds::ids.end());
    // The request first carries out the noted release and then takes the lowest free id, which is
    // the 5 just freed.
    EXPECT_EQ(UniqueIds::get_newId(), 5);
    EXPECT_TRUE(UniqueIds::ids_del.empty());
    // With 5 taken again, 0 to 9 are in use and 10 is the next one.
    EXPECT_EQ(UniqueIds::get_newId(), 10);
}

TEST(MagicStoneSlots, SlotsAreStatisticsEntriesByAttributeAndStoneSlot) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> entries;
        std::vector<int> equipped;
        // The tower slot to ask about and its first stone slot without a stone, or -1 when its
        // five slots, 0 to 4, are full. In the fourth case 3_0 and 3_1 are filled, which gives 2.
        int towerSlot, firstEmpty;
    } cases[] = {
        {"the last spirit slot only", {{"5_4", 42}}, {42}, 5, 0},
        {"a full air slot",
         {{"2_0", 1}, {"2_1", 2}, {"2_2", 3}, {"2_3", 4}, {"2_4", 5}},
         {1, 2, 3, 4, 5},
         2,
         -1},
        {"-1 counts as empty", {{"1_0", 7}, {"1_1", 8}, {"1_2", -1}}, {7, 8}, 1, 2},
        {"attribute slot outer, stone slot inner", {{"3_1", 9}, {"0_4", 6}, {"3_0", 10}}, {6, 10, 9}, 3, 2},
        {"the one-number placeholders play no part", {{"0", 11}, {"4", -1}}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        ClearStores();
        // Builds names such as LIFE_TOWER_SLOT_5_4: attribute slot 5, stone slot 4.
        for (const auto& [key, id] : c.entries) userData::data_player_stats["LIFE_TOWER_SLOT_" + key] = id;
        // The result follows the slot numbers, not the order of the entries: 0_4, 3_0, 3_1 gives
        // 6, 10, 9 although 3_1 was stored first.
        EXPECT_EQ(userData::getEquippedMagicstoneUniqueIds(), c.equipped) << c.name;
        EXPECT_EQ(userData::GetEmptyMagicstoneSlotId_byTowerSlot(c.towerSlot), c.firstEmpty) << c.name;
        for (int id : c.equipped) EXPECT_TRUE(userData::IsEquippedMagicstoneUniqueId(id)) << c.name;
    }
    ClearStores();
    EXPECT_FALSE(userData::IsStone_inSlotKey("3_0"));
    EXPECT_EQ(userData::GetMagicstoneUniqueId_bySlotKey("3_0"), -1);
    userData::SetMagicstoneUniqueId_toSlotKey(12, "3_0");
    EXPECT_EQ(userData::data_player_stats.at("LIFE_TOWER_SLOT_3_0"), 12);
    EXPECT_TRUE(userData::IsStone_inSlotKey("3_0"));
    EXPECT_EQ(userData::Get_slotKey_byUniqueId(12), "3_0");
    EXPECT_EQ(userData::GetMagicstoneUniqueIds_byTowerSlot(3), std::vector<int>{12});
    userData::SetEmpty_bySlotKey("3_0");
    // Emptying a slot removes its entry instead of storing -1. Reading a missing entry answers -1,
    // so both forms mean an empty slot.
    EXPECT_FALSE(userData::data_player_stats.contains("LIFE_TOWER_SLOT_3_0"));
    EXPECT_EQ(userData::Get_slotKey_byUniqueId(12), "");
}

TEST(MagicStoneSlots, StonesOutsideTheSlotsAreListedByAttribute) {
    // The attribute of a stone comes from the sheets through its sheet id, so they must be parsed
    // first.
    ASSERT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
    // Stones 1 and 2 are fire, 3 is ice (sheet ids); unique ids 20..23.
    userData::data_myItems["magicstone"][20] = Item(1);
    userData::data_myItems["magicstone"][21] = Item(3);
    userData::data_myItems["magicstone"][22] = Item(2);
    userData::data_myItems["magicstone"][23] = Item(1);
    // Unique id 22 is a fire stone, so it drops out of the fire list below, which keeps 20 and 23,
    // two stones of the same sheet id.
    userData::SetMagicstoneUniqueId_toSlotKey(22, "0_0");
    EXPECT_EQ(userData::GetNotEquippedMagicstoneUniqueIds_byAttribute("fire"), (std::vector<int>{20, 23}));
    EXPECT_EQ(userData::GetNotEquippedMagicstoneUniqueIds_byAttribute("ice"), std::vector<int>{21});
}

TEST(OwnedItems, StoredRecordsAreCopiesOnTheWayInAndTheRecordItselfOnTheWayOut) {
    userData::ItemStats s = Item(7);
    userData::Add_myItem("unit", 7, s);
    // Changes only the local record. The stored one keeps 50, which shows that it was copied when
    // added.
    s["hp"] = 1.0f;
    EXPECT_EQ(userData::data_myItems["unit"][7].at("hp").AsFloat(), 50.0f);
    // The pointer leads into the store, so this write is seen by the read below.
    userData::unit_stats(7)->at("hp") = 60.0f;
    EXPECT_EQ(userData::Get_item_stat("unit", 7, "hp"), 60.0f);
    EXPECT_EQ(userData::lifetower_stats(100), nullptr);  // no life-tower category
    // The unit category exists but has no 8, and that throws. A category that is missing
    // altogether gives a null pointer, as in the line above, so callers must handle both.
    EXPECT_THROW(userData::unit_stats(8), std::out_of_range);
    // A missing part answers an empty record that reaches no store.
    userData::part_stats(3)["hp"] = 1.0f;
    EXPECT_TRUE(userData::part_stats(3).empty());
    // Asking for a missing part must not create the category as a side effect.
    EXPECT_FALSE(userData::data_myItems.contains("part"));
}

TEST(OwnedItems, ReadsOfMissingItemsAnswerMinusOne) {
    userData::Add_myItem("part", 4, Item(12));
    userData::ItemStats noGrade;
    noGrade["id"] = 3;
    userData::Add_myItem("magicstone", 5, noGrade);
    struct Case {
        const char* name;
        // The results are computed while the table is being built, before the writes further down.
        int got, expected;
    } cases[] = {
        {"part id", userData::Get_partId(4), 12},
        {"missing part", userData::Get_partId(5), -1},
        {"stone id", userData::GetMagicstoneId_byUniqueId(5), 3},
        {"no stone category entry", userData::GetMagicstoneId_byUniqueId(4), -1},
        {"grade", userData::Get_gradeId("part", 4), 2},
        {"grade key missing", userData::Get_gradeId("magicstone", 5), -1},
        {"category missing", userData::Get_gradeId("artifact", 4), -1},
        {"level", userData::Get_levelId("part", 4), 3},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    EXPECT_EQ(userData::Get_item_stat("part", 4, "atk"), -1.0f);
    userData::Set_item_stat("part", 4, "atk", 5.0f);  // only keys already there are written
    EXPECT_FALSE(userData::part_stats(4).contains("atk"));
    userData::Set_item_stat("part", 4, "hp", 5.0f);
    EXPECT_EQ(userData::Get_item_stat("part", 4, "hp"), 5.0f);
}

TEST(OwnedItems, PartSlotsOfAUnitAreCompletedOnRead) {
    userData::ItemStats unit = Item(1);
    // Leaves out slot 3 to make a gap. Slot 1 holds part 17, and -1 marks an empty slot.
    for (int n : {0, 1, 2, 4}) unit["part_slot_" + std::to_string(n)] = n == 1 ? 17 : -1;
    userData::Add_myItem("unit", 1, unit);
    // The first read answers the four slots that were there and adds the missing one to the record
    // with -1. The new slot appears only from the second read on.
    EXPECT_EQ(userData::partIds_inUnit(1), (std::vector<int>{-1, 17, -1, -1}));
    EXPECT_EQ(userData::unit_stats(1)->at("part_slot_3"), Value(-1));
    EXPECT_EQ(userData::partIds_inUnit(1), (std::vector<int>{-1, 17, -1, -1, -1}));
    EXPECT_TRUE(userData::partIds_inUnit(2).empty());
    EXPECT_TRUE(userData::Is_equipped_part(17));
    EXPECT_FALSE(userData::Is_equipped_part(3));
    // Holds just the five slot entries, including the one filled in above, without the unit's id,
    // grade, level or hp.
    userData::ItemStats parts = userData::Get_parts_inMyItem("unit", 1);
    EXPECT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts.at("part_slot_1"), Value(17));
}

TEST(PendingItems, RemovalWithoutACategoryTakesTheFirstCategoryHoldingTheId) {
    userData::Add_myTempItem("artifact", 3, Item(5));
    userData::data_myItems_temp["lifetower"];  // an empty category is listed too
    userData::Add_myTempItem("unit", 4, Item(6));
    userData::Add_myTempItem("part", 3, Item(7));  // the same id elsewhere (never granted so)
    // The categories come in the order they were first used, which also decides where a removal
    // without a category looks first.
    EXPECT_EQ(userData::Get_categories_inMyItemsTemp(),
              (std::vector<std::string>{"artifact", "lifetower", "unit", "part"}));
    EXPECT_EQ(userData::Get_itemId_myTempItem("unit", 4), 6);
    EXPECT_EQ(userData::Get_gradeId_myTempItem("unit", 9), -1);
    EXPECT_EQ(userData::Get_itemStats_myTempItem("totem", 4), nullptr);
    // Keyed by unique id across the categories, so the two records stored under 3 share one entry.
    auto all = userData::Get_itemStats_myTempItemsAll();
    ASSERT_EQ(all.size(), 2u);  // id 3 once: the later category's record
    EXPECT_EQ(all.at(4)->at("id").AsInt(), 6);

    // Artifact comes before part in the store, so its record 3 goes and the part's stays.
    userData::Remove_myTempItem(3);
    EXPECT_EQ(userData::Get_uniqueIds_inMyItemsTemp("artifact"), std::vector<int>{});
    EXPECT_EQ(userData::Get_uniqueIds_inMyItemsTemp("part"), std::vector<int>{3});
    userData::Remove_myTempItem_inCategory(3, "unit");  // not in that category: nothing
    EXPECT_EQ(userData::Get_uniqueIds_inMyItemsTemp("part"), std::vector<int>{3});
    userData::Remove_myTempItem_inCategory(3, "part");
    EXPECT_TRUE(userData::Get_uniqueIds_inMyItemsTemp("part").empty());
}

}  // namespace

// The item-store save text kept between saves: after any change to the store it is the text a
// whole build writes, byte for byte, and only the items that changed are written again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "PersistFixture.h"
#include "playerdata/ItemStoreText.h"
#include "playerdata/SaveText.h"
#include "playerdata/userData.h"
#include "playerdata/userData_transfer.h"
#include "playerdata/zavod_data.h"
#include "playerdata/zavod_data_convert_myItems.h"

namespace {

using namespace qm;
using persisttest::PersistTest;
using userData::ItemStore;

// Builds six items, four units and two parts, and one group without items. Together the records
// hold ints, floats, texts, bools, a nested record and a list, so the steps below can change each
// kind. The counts of 6 in the test follow from this function.
ItemStore StartStore() {
    ItemStore store;
    for (int i = 0; i < 4; ++i)
        store["unit"][i] =
            Dict{{"type", Value("unit")},     {"level_id", Value(i)},          {"hp", Value(100.5f + i)},
                 {"stat_type", Value("atk")}, {"equipped", Value(i % 2 == 0)}, {"part_slot_0", Value(-1)}};
    store["part"][40] = Dict{{"stat_amount", Value(0.0f)}, {"bonus", Value(Dict{{"range", Value(0.0f)}})}};
    store["part"][41] = Dict{{"list", Value(List{Value(1), Value("hp")})}};
    // Naming the group creates it empty. It adds no item to the count, and a later step puts its
    // first item into it.
    store["magicstone"];
    return store;
}

// One change after a save, and how many items the next save must write again.
struct Step {
    const char* what;
    std::function<void(ItemStore&)> change;
    // Counts items, not members: two changes within one item would still be one. Removing or
    // moving items writes none.
    size_t written;
};

// Both texts are built from the same store after each step, so the kept text can't drift
// unnoticed. The steps build on one another: each changes the store that the step before left, so
// their order matters to the counts.
TEST(ItemStoreText, EveryChangeAfterASaveGivesTheWholeBuildsTextAndWritesOnlyWhatChanged) {
    const Step steps[] = {
        {"nothing changed", [](ItemStore&) {}, 0},
        {"the store loaded anew with one record changed",
         [](ItemStore& s) {
             // Replaces every record with an equal new one. The count of 1 shows that items are
             // compared by content, not by whether they were assigned again.
             s = StartStore();
             s["unit"][0]["level_id"] = Value(29);
         },
         1},
        {"an int stat", [](ItemStore& s) { s["unit"][2]["level_id"] = Value(3); }, 1},
        {"a float to a nearby float",
         [](ItemStore& s) { s["unit"][0]["hp"] = Value(std::nextafter(100.5f, 200.0f)); }, 1},
        {"0 to -0, equal numbers", [](ItemStore& s) { s["part"][40]["stat_amount"] = Value(-0.0f); }, 1},
        {"-0 inside a nested record",
         [](ItemStore& s) { s["part"][40]["bonus"].AsDict()["range"] = Value(-0.0f); }, 1},
        {"an int to the same number as a long",
         [](ItemStore& s) { s["unit"][1]["level_id"] = Value(int64_t{1}); }, 1},
        {"a text to a coded name", [](ItemStore& s) { s["unit"][3]["stat_type"] = Value("hp"); }, 1},
        {"a list member", [](ItemStore& s) { s["part"][41]["list"].AsList()[1] = Value("range"); }, 1},
        {"a member renamed",
         [](ItemStore& s) {
             Dict& r = s["unit"][1];
             // A copy, because erase destroys the member it is read from. The value stays the
             // same, but the member's name is part of the item's text.
             const Value v = r["equipped"];
             r.erase("equipped");
             r["equip"] = v;
         },
         1},
        {"two items in two groups",
         [](ItemStore& s) {
             // Unit 0 was equipped, as 0 is even, so this is a real change. The null added to part
             // 41 is the second one.
             s["unit"][0]["equipped"] = Value(false);
             s["part"][41]["list"].AsList().push_back(Value());
         },
         2},
        {"an item added last",
         [](ItemStore& s) {
             s["unit"][9] = Dict{{"level_id", Value(1)}};
         },
         1},
        {"an item in an empty group", [](ItemStore& s) { s["magicstone"][-5] = Dict{}; }, 1},
        {"an item taken from the middle", [](ItemStore& s) { s["unit"].erase(1); }, 0},
        {"the same item put back last",
         [](ItemStore& s) {
             // Copied before the erase. Unit 1 is already gone, so the order goes from 0, 2, 3, 9
             // to 0, 3, 9, 2, and the item's kept text is moved without being written again.
             Dict keep = s["unit"][2];
             s["unit"].erase(2);
             s["unit"][2] = keep;
         },
         0},
        {"a whole group taken away", [](ItemStore& s) { s.erase("part"); }, 0},
        {"a group put back with new items",
         [](ItemStore& s) {
             // The step before removed the group, so this creates it anew, and item 40 counts as
             // new although the id was used earlier.
             s["part"][40] = Dict{{"hp", Value(1)}};
         },
         1},
        {"the store emptied", [](ItemStore& s) { s.clear(); }, 0},
        {"the store filled again", [](ItemStore& s) { s = StartStore(); }, 6},
    };
    const auto* codes = &zavod_data_convert_myItems::SaveTable();
    ItemStore store = StartStore();
    ItemStoreText text;
    // Fatal, since the steps measure changes against this first build.
    ASSERT_EQ(text.Build(store, codes), SaveText::Whole(store, codes));
    EXPECT_EQ(text.written(), 6u);
    for (const Step& step : steps) {
        step.change(store);
        EXPECT_EQ(text.Build(store, codes), SaveText::Whole(store, codes)) << step.what;
        // written() tells about the latest Build, so it is read after the call above.
        EXPECT_EQ(text.written(), step.written) << step.what;
    }
    // Other codes (or none) write every item again with them.
    EXPECT_EQ(text.Build(store, nullptr), SaveText::Whole(store, nullptr));
    // The last step refilled the store with the six starting items, and changing the codes alone
    // writes each of them again.
    EXPECT_EQ(text.written(), 6u);
}

// The group files the save calls write hold the whole store's text after each of a run of
// changes, for the owned store and the pending one alike.
TEST_F(PersistTest, TheGroupFilesHoldTheWholeTextAfterEachSave) {
    SignIn();
    const auto* codes = &zavod_data_convert_myItems::SaveTable();
    userData::data_myItems = StartStore();
    userData::data_myItems_temp = StartStore();
    // One change of a stat, one added item and one removed item. They accumulate over the passes
    // of the loop.
    const std::function<void(ItemStore&)> changes[] = {
        [](ItemStore& s) { s["unit"][2]["level_id"] = Value(12); },
        [](ItemStore& s) {
            s["part"][77] = Dict{{"hp", Value(0.5f)}};
        },
        [](ItemStore& s) { s["unit"].erase(0); },
    };
    for (const auto& change : changes) {
        change(userData::data_myItems);
        change(userData::data_myItems_temp);
        // Only the pending store gets this item, so the two stores differ and a save that wrote
        // one store into the other's file would fail.
        userData::data_myItems_temp["magicstone"][1] = Dict{};
        // The saves must be finished before the files are read back below.
        ASSERT_TRUE(userData::Save_myItems().IsDone());
        ASSERT_TRUE(userData::Save_myItems_temp().IsDone());
        EXPECT_EQ(zavod_data::Decompress(FileText(GroupFile("my_items"))),
                  SaveText::Whole(userData::data_myItems, codes));
        EXPECT_EQ(zavod_data::Decompress(FileText(GroupFile("my_items_temp"))),
                  SaveText::Whole(userData::data_myItems_temp, codes));
    }
}

}  // namespace

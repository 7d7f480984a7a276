/*
 * Runs SheetRecord beside tsl::ordered_map and checks that both agree on contents, order, size and
 * lookup after the same list of operations. Records are built in two ways here: filled by position
 * over a key list held in a shared_ptr, or from literal pairs with no list given. Apply drives
 * both containers and Listed turns each into plain pairs for comparison. The second test covers
 * copies, equality and failed lookups.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "sheets/SheetRecord.h"

using namespace qm;

namespace {

using Cells = std::vector<std::pair<std::string, std::string>>;

// Copies the pairs out in iteration order, so comparing two results checks order as well as
// contents, whatever the map types are.
template <class Map>
Cells Listed(const Map& m) {
    Cells out;
    for (const auto& [k, v] : m) out.emplace_back(k, v);
    return out;
}

// One change to a record, applied alike to an ordered map, which sets the expected order.
struct Op {
    enum Kind { Emplace, Assign, Erase, Index } kind;
    const char* key;
    // Empty by default, so an Erase, which reads just the key, can leave it out.
    const char* value = "";
};

template <class Map>
void Apply(Map& m, const Op& op) {
    switch (op.kind) {
        // Leaves a present key's value alone, where Assign and Index overwrite it.
        case Op::Emplace:
            m.emplace(op.key, op.value);
            break;
        case Op::Assign:
            m.insert_or_assign(op.key, op.value);
            break;
        case Op::Erase:
            m.erase(op.key);
            break;
        case Op::Index:
            m[op.key] = op.value;
            break;
    }
}

// Records filled over a shared key list behave as an insertion-ordered map under every change,
// and a change to one record never shows in another that shares its keys.
TEST(SheetRecord, KeepsInsertionOrderLikeAnOrderedMap) {
    // In "erased key comes back last", a, b, d becomes b, d after the erase, then b, d, a, and
    // finally b, d, a, c. Walking the key list by position would wrongly put "a" first.
    struct Case {
        const char* what;
        std::vector<Op> ops;
    } cases[] = {
        {"unchanged", {}},
        {"present key kept by emplace", {{Op::Emplace, "b", "new"}}},
        {"present key set in place", {{Op::Assign, "b", "new"}, {Op::Index, "d", "x"}}},
        {"new key goes last", {{Op::Emplace, "z", "1"}, {Op::Index, "y", "2"}}},
        {"absent listed key goes last", {{Op::Emplace, "c", "late"}}},
        {"erased key comes back last",
         {{Op::Erase, "a"}, {Op::Emplace, "a", "again"}, {Op::Emplace, "c", "3"}}},
        {"erase of an absent key", {{Op::Erase, "c"}, {Op::Erase, "nothing"}}},
        {"emptied and refilled",
         {{Op::Erase, "a"},
          {Op::Erase, "b"},
          {Op::Erase, "d"},
          {Op::Emplace, "d", "1"},
          {Op::Emplace, "a", "2"}}},
    };
    auto keys = std::make_shared<SheetKeys>();
    for (const char* k : {"a", "b", "c", "d"}) keys->Add(k);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A loaded row lacking "c", next to another row of the same table.
        SheetRecord<std::string> record(keys), other(keys);
        // Fill takes a position in the key list: 0 is "a", 1 is "b", 3 is "d". Skipping 2 leaves
        // "c" listed but absent.
        record.Fill(0, "1");
        record.Fill(1, "2");
        record.Fill(3, "4");
        other.Fill(2, "other");
        tsl::ordered_map<std::string, std::string> want = {{"a", "1"}, {"b", "2"}, {"d", "4"}};
        for (const auto& op : c.ops) {
            Apply(record, op);
            Apply(want, op);
        }
        EXPECT_EQ(Listed(record), Listed(want));
        EXPECT_EQ(record.size(), want.size());
        for (const auto& [k, v] : want) EXPECT_EQ(record.at(k), v) << k;
        EXPECT_EQ(Listed(other), (Cells{{"c", "other"}}));
        EXPECT_EQ(keys->size(), 4u) << "the shared key list is left alone";
    }
}

TEST(SheetRecord, ReadsLikeAMap) {
    SheetRecord<std::string> record = {{"x", "1"}, {"y", "2"}, {"x", "repeated"}};
    EXPECT_EQ(Listed(record), (Cells{{"x", "1"}, {"y", "2"}}));
    EXPECT_TRUE(record.contains("y"));
    EXPECT_EQ(record.count("z"), 0u);
    EXPECT_EQ(record.Get("z"), nullptr);
    EXPECT_THROW(record.at("z"), std::out_of_range);
    // Ends the test if the lookup fails, since the next check dereferences the iterator.
    ASSERT_NE(record.find("y"), record.end());
    EXPECT_EQ(record.find("y")->second, "2");
    EXPECT_EQ(record.find("z"), record.end());

    SheetRecord<std::string> copy = record;
    copy["z"] = "3";
    EXPECT_FALSE(record.contains("z")) << "a copy owns its changes";
    EXPECT_FALSE(copy == record);
    // Equality must hold again here, so an erased entry may leave no trace that the comparison
    // sees.
    copy.erase("z");
    EXPECT_TRUE(copy == record);
    EXPECT_FALSE(copy == (SheetRecord<std::string>{{"y", "2"}, {"x", "1"}})) << "order counts";
    EXPECT_TRUE(SheetRecord<std::string>().empty());
}

}  // namespace

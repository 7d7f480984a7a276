/*
 * Checks the typed preference layer from both ends: prefs::Set_data turns a tagged value into text
 * in the storage's preferences, and prefs::Get_data turns that text back into a value. The
 * round-trip test goes through both calls, while the read-rule test plants raw text beneath
 * Get_data to reach malformed payloads and unknown tags. Prefs calls take no storage argument, so
 * the tests that make them first create a Store and keep it alive until they end. Record retyping
 * and the string packing need no storage and are tested on plain values.
 */
#include <gtest/gtest.h>

#include "core/compressor.h"
#include "core/prefs.h"
#include "engine/Log.h"
#include "engine/storage/Storage.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

// The folder is declared first because members are built in order and the storage needs its path.
// Destruction runs in reverse, so the storage goes before the folder it writes to.
struct Store {
    qmtest::TempDir dir;
    engine::Storage storage{dir.path()};
};

// Builds a string-keyed record inline, which keeps nested rows on one line. Assigning through d[k]
// lets a later pair replace an earlier one with the same key.
Dict Rec(std::initializer_list<std::pair<std::string, Value>> items) {
    Dict d;
    for (auto& [k, v] : items) d[k] = v;
    return d;
}

// The int-keyed counterpart of Rec. The rows below use it where a tag says dic_int and Rec where
// it says dic_string, nested in the order the tag spells them.
IntDict Ids(std::initializer_list<std::pair<int, Value>> items) {
    IntDict d;
    for (auto& [k, v] : items) d[k] = v;
    return d;
}

// Every tag: a value written under it reads back as the same value.
TEST(Prefs, EveryTagRoundTrips) {
    Store s;
    // The first time has one-digit month, hour, minute and second, which the text form must carry
    // back exactly; the second is the last second of a year.
    DateTime t1 = DateTime::FromParts(2025, 1, 26, 9, 5, 3),
             t2 = DateTime::FromParts(2026, 12, 31, 23, 59, 59);
    Value lint = List{Value(1), Value(-2), Value(3)};
    // Several rows hold what a text form could trip on: 9000000000 does not fit in 32 bits, some
    // strings contain the bar that also separates tag from payload, and 3.4028235e38 is about the
    // largest finite float. The plain float row is a whole number because a top-level float is cut
    // to hundredths on reading; floats inside dictionaries, such as 0.1, have to come back exact.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"int", Value(5)},
        {"long", Value(int64_t{9000000000})},
        {"float", Value(1080.0f)},
        {"bool", Value(true)},
        {"datetime", Value(t1)},
        {"string", Value("a|b \"quoted\" ü")},
        {"list_int", lint},
        {"list_bool", Value(List{Value(true), Value(false)})},
        {"list_string", Value(List{Value("x"), Value("y|z")})},
        {"list_datetime", Value(List{Value(t1), Value(t2)})},
        {"que_string", Value(List{Value("first"), Value("second")})},
        {"dic_int_int", Value(Ids({{3, Value(30)}, {1, Value(10)}}))},
        {"dic_int_list_int", Value(Ids({{0, lint}}))},
        {"dic_int_dic_string_int", Value(Ids({{7, Value(Rec({{"a", Value(1)}}))}}))},
        {"dic_int_dic_string_list_int", Value(Ids({{7, Value(Rec({{"a", lint}}))}}))},
        {"dic_int_dic_string_object",
         Value(Ids({{7, Value(Rec({{"n", Value(int64_t{4})}, {"s", Value("t")}}))}}))},
        {"dic_int_dic_string_dic_string_int",
         Value(Ids({{1, Value(Rec({{"k", Value(Rec({{"x", Value(2)}}))}}))}}))},
        {"dic_int_dic_string_dic_string_float",
         Value(Ids({{1, Value(Rec({{"k", Value(Rec({{"x", Value(0.52f)}}))}}))}}))},
        {"dic_string_int", Value(Rec({{"b", Value(2)}, {"a", Value(1)}}))},
        {"dic_string_float", Value(Rec({{"hp", Value(0.1f)}, {"atk", Value(3.4028235e38f)}}))},
        {"dic_string_string", Value(Rec({{"lang", Value("en|kr")}}))},
        {"dic_string_list_int", Value(Rec({{"deck", lint}}))},
        {"dic_string_dic_int_int", Value(Rec({{"unit", Value(Ids({{0, Value(1)}}))}}))},
        {"dic_string_dic_string_string", Value(Rec({{"board", Value(Rec({{"name", Value("Ana")}}))}}))},
        {"dic_string_dic_int_dic_string_int",
         Value(Rec({{"c", Value(Ids({{2, Value(Rec({{"v", Value(9)}}))}}))}}))},
        {"dic_string_dic_int_dic_string_float",
         Value(Rec({{"c", Value(Ids({{2, Value(Rec({{"v", Value(9.5f)}}))}}))}}))},
        {"dic_string_dic_int_dic_string_string",
         Value(Rec({{"c", Value(Ids({{2, Value(Rec({{"v", Value("w")}}))}}))}}))},
        {"dic_string_dic_int_list_int", Value(Rec({{"unit", Value(Ids({{0, lint}, {1, lint}}))}}))},
        {"dic_string_dic_string_object",
         Value(Rec({{"u", Value(Rec({{"id", Value(3)}, {"hp", Value(120.0f)}}))}}))},
        {"dic_string_dic_int_dic_string_object",
         Value(Rec({{"unit", Value(Ids({{3, Value(Rec({{"id", Value(3)}, {"type", Value("tower")}}))}}))}}))},
    };
    // Guards the table itself: a row added or dropped fails here until the number is changed with
    // it.
    ASSERT_EQ(cases.size(), 30u);
    for (const auto& [tag, value] : cases) {
        EXPECT_TRUE(prefs::IsKnownTag(tag)) << tag;
        // A separate key per tag keeps one row from reading what another row stored.
        prefs::Set_data("k_" + tag, tag, value);
        auto back = prefs::Get_data("k_" + tag);
        ASSERT_TRUE(back) << tag;
        EXPECT_TRUE(*back == value) << tag;
        // Looks beneath prefs at the raw text, since a round trip alone would also pass if the
        // value were stored unpacked.
        auto stored = s.storage.prefs().Get("k_" + tag);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->substr(0, 4), "com#") << tag;
    }
}

// The read rules, one row each: a raw stored text and what it reads as (or that it fails).
TEST(Prefs, ReadRules) {
    Store s;
    // Builds the stored form by hand: the prefix, then the compressed "tag|payload" text.
    auto packed = [](const std::string& typed) { return "com#" + compressor::CompressString(typed); };
    struct Case {
        std::string stored;
        std::optional<Value> expected;  // nothing: no value
        // When set, Get_data has to throw, and expected is not looked at. An empty expected
        // without this flag means a quiet "no value".
        bool fails = false;
    };
    // Floats go down to the lower hundredth, not toward zero: 1.239 reads as 1.23 but -1.239 as
    // -1.24. Bad numbers depend on the tag: int turns 4.5 into 0 and float turns nonsense into 0,
    // while long throws on 4.5. Of the three bool texts, just the capital T is true. The first bar
    // ends the tag, so "x|y|z" keeps its bars. An unknown tag gives no value instead of an error.
    const Case cases[] = {
        {packed("float|1.239"), Value(1.23f)},
        {packed("float|-1.239"), Value(-1.24f)},
        {packed("float|2.675"), Value(2.67f)},
        {packed("float|1080"), Value(1080.0f)},
        {packed("float|nonsense"), Value(0.0f)},
        {packed("bool|T"), Value(true)},
        {packed("bool|t"), Value(false)},
        {packed("bool|true"), Value(false)},
        {packed("int|4.5"), Value(0)},
        {packed("long|4.5"), std::nullopt, true},
        {packed("dic_string_string|{\"a\":\"x|y|z\"}"), Value(Rec({{"a", Value("x|y|z")}}))},
        {"int|7", Value(7)},  // an earlier version's unpacked text
        {"com#", std::nullopt, true},
        {"com#not base64!", std::nullopt, true},
        {packed("no bar here"), std::nullopt, true},
        {packed("datetime|2025-01-26"), std::nullopt, true},
        {packed("list_int|[1,2.5]"), std::nullopt, true},
        {packed("dic_int_int|{\"a\":1}"), std::nullopt, true},
        {packed("mystery_tag|1"), std::nullopt},
    };
    for (const auto& c : cases) {
        // The same key is overwritten for each row, so a value remembered from the row before
        // would show up as a mismatch.
        s.storage.prefs().Set("k", c.stored);
        if (c.fails) {
            EXPECT_THROW(prefs::Get_data("k"), prefs::ReadError) << c.stored;
            continue;
        }
        auto got = prefs::Get_data("k");
        // Has to stop the test on a mismatch, because the lines below dereference both optionals.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.stored;
        if (!got) continue;
        if (c.expected->is(Value::Kind::Float)) {
            // Cut to hundredths in single precision: equal to within a few units in the last place.
            ASSERT_TRUE(got->is(Value::Kind::Float)) << c.stored;
            EXPECT_FLOAT_EQ(got->AsFloat(), c.expected->AsFloat()) << c.stored;
        } else {
            EXPECT_TRUE(*got == *c.expected) << c.stored << " read as kind " << Value::KindName(got->kind());
        }
    }
    // A key that was not written is an empty result, not a ReadError.
    EXPECT_FALSE(prefs::Get_data("absent"));
}

// The key picks the target type and the value is converted to it. So "17" under buff_id_2 becomes
// the int 17, 120 under hp becomes a float, and 7 under type becomes text. A fraction under an id
// key is not rounded: level_id 2.5 reads as 0, the same as the int tag does with 4.5.
TEST(Prefs, ItemRecordsAreRetypedByKey) {
    auto doc = engine::LiteralJson::Parse(
        R"({"bullet_count":1,"stat_type":"atk","buff_type_2":"x","buff_id_2":"17","part_slot_0":-1,)"
        R"("hp":120,"level_id":2.5,"equipped":"TRUE","grade_id":"3","range":"2.5","type":7})");
    ASSERT_TRUE(doc);
    Value r = prefs::RetypeItemRecord(*doc);
    const Dict& d = r.AsDict();
    EXPECT_TRUE(d.at("bullet_count") == Value(1));
    EXPECT_TRUE(d.at("stat_type") == Value("atk"));
    EXPECT_TRUE(d.at("buff_type_2") == Value("x"));
    EXPECT_TRUE(d.at("buff_id_2") == Value(17));
    EXPECT_TRUE(d.at("part_slot_0") == Value(-1));
    EXPECT_TRUE(d.at("hp") == Value(120.0f));
    EXPECT_TRUE(d.at("level_id") == Value(0));
    EXPECT_TRUE(d.at("equipped") == Value(true));
    EXPECT_TRUE(d.at("grade_id") == Value(3));
    EXPECT_TRUE(d.at("range") == Value(2.5f));
    EXPECT_TRUE(d.at("type") == Value("7")) << "a number under a text key keeps its digits";
    // The flag key accepts "TRUE" above, yet a word it does not know throws instead of quietly
    // reading as false.
    auto bad = engine::LiteralJson::Parse(R"({"equipped":"yes"})");
    EXPECT_THROW(prefs::RetypeItemRecord(*bad), prefs::ReadError);
}

// Covers three kinds of refusal: a scalar of another kind, a wrong element inside a list, and an
// unknown tag. Writing under an unknown tag throws, whereas reading one gives no value. The three
// share one key, so the single check at the end covers them together.
TEST(Prefs, WritesRefuseValuesOfTheWrongShape) {
    Store s;
    EXPECT_THROW(prefs::Set_data("k", "int", Value(1.5f)), prefs::WriteError);
    EXPECT_THROW(prefs::Set_data("k", "list_int", Value(List{Value("a")})), prefs::WriteError);
    EXPECT_THROW(prefs::Set_data("k", "no_such_tag", Value(1)), prefs::WriteError);
    EXPECT_FALSE(s.storage.prefs().Has("k")) << "a refused write writes nothing";
}

TEST(Compressor, RefusesWhatIsNotPacked) {
    EXPECT_EQ(compressor::DecompressString(compressor::CompressString("héllo|wörld")), "héllo|wörld");
    // The two refusals come from different stages: @ is outside the Base64 alphabet, while the
    // next text decodes well but its bytes were not produced by the compressor.
    EXPECT_THROW(compressor::DecompressString("@@@"), std::runtime_error);
    EXPECT_THROW(compressor::DecompressString("aGVsbG8="), std::runtime_error);  // Base64 of plain text
}

}  // namespace

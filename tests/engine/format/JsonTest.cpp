/*
 * Checks both directions of the JSON code: the writer, which turns containers and values into
 * compact text, and LiteralJson, which reads text but keeps numbers as they were spelled. The
 * writer's floats must be as short as possible and still read back to the same bits, and its
 * strings must come out as valid JSON even from broken UTF-8. The reader must keep member order
 * and repeated names, and must refuse malformed or too deeply nested text with an error.
 * nlohmann's parser serves as an independent judge of the written strings.
 */
#include <gtest/gtest.h>

#include <tsl/ordered_map.h>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/format/JsonWriter.h"
#include "engine/format/LiteralJson.h"

namespace {

using namespace engine;

// Compares floats by representation, since -0.0f == 0.0f is true and would hide a lost sign.
// memcpy reads the bits without breaking the aliasing rules.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

TEST(JsonWriter, WritesAwkwardFloatsShortestAndExact) {
    // The text has just enough digits to tell a float from its neighbours: 1/3 needs 0.33333334,
    // while 0.1f needs only 0.1 although its exact value is slightly different.
    const std::pair<float, const char*> table[] = {
        {0.1f, "0.1"},
        {0.52f, "0.52"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {2.675f, "2.675"},
        {1.239f, "1.239"},
        {1080.0f, "1080"},
        {16777217.0f, "16777216"},  // not a float: reads as its neighbour
        {123456.789f, "123456.79"},
        {1e20f, "1e+20"},
        {1e-6f, "1e-06"},
        {9.999999e-5f, "9.999999e-05"},
        {FLT_MAX, "3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-0.0f, "-0"},
        {-7.038531e-26f, "-7.038531e-26"},
    };
    for (const auto& [value, text] : table) {
        std::string written = JsonWriter::ShortestText(value);
        EXPECT_EQ(written, text);
        // It reads back to the very same float when read as a float. (Read through a double
        // first, -7.038531e-26 would round twice and land on its neighbour.)
        float direct = 0;
        auto [end, ec] = std::from_chars(written.data(), written.data() + written.size(), direct);
        ASSERT_EQ(ec, std::errc{}) << written;
        EXPECT_EQ(Bits(direct), Bits(value)) << written;
    }
    // JSON has no spelling for NaN or infinity, so both become null and the array keeps its
    // length.
    EXPECT_EQ(JsonWriter::Write(std::vector<float>{std::numeric_limits<float>::quiet_NaN(),
                                                   std::numeric_limits<float>::infinity()}),
              "[null,null]");
}

TEST(JsonWriter, KeepsContainerOrderAndWritesIntegerKeysAsText) {
    tsl::ordered_map<std::string, std::map<int, std::vector<float>>> value;
    value["zeta"] = {{10, {0.1f, 2.5f}}, {-3, {}}};
    value["alpha"] = {};
    // The outer map keeps insertion order, so zeta stays before alpha. The inner std::map sorts by
    // number, so -3 comes before 10 although it was listed second.
    EXPECT_EQ(JsonWriter::Write(value), R"({"zeta":{"-3":[],"10":[0.1,2.5]},"alpha":{}})");

    std::deque<std::string> queue = {"first", "second"};
    EXPECT_EQ(JsonWriter::Write(queue), R"(["first","second"])");
    // std::vector<bool> hands out proxy objects instead of bool references, so it could easily
    // miss the writer's case for bool.
    EXPECT_EQ(JsonWriter::Write(std::vector<bool>{true, false}), "[true,false]");
    EXPECT_EQ(JsonWriter::Write(std::map<std::string, double>{{"d", 0.1}}), R"({"d":0.1})");

    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(R"({"b": [1, -2, 18446744073709551615, 0.25],
        "a": {"y": null, "x": true}})");
    // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer and not exact as a
    // double, so it comes out right only if it is written as unsigned.
    EXPECT_EQ(JsonWriter::Write(doc), R"({"b":[1,-2,18446744073709551615,0.25],"a":{"y":null,"x":true}})");
}

TEST(JsonWriter, StepByStepMatchesOneCall) {
    JsonWriter w;
    w.BeginObject().Key("list").BeginArray().Int(1).Float(0.52f).Bool(false).Null().EndArray();
    // An integer key is written in quotes, as JSON allows only strings as names.
    w.Key(int64_t{7}).String("seven").EndObject();
    // The document counts as complete once the outermost object is closed.
    EXPECT_TRUE(w.complete());
    EXPECT_EQ(w.text(), R"({"list":[1,0.52,false,null],"7":"seven"})");
}

TEST(JsonWriter, EscapesStringsIntoValidJson) {
    const std::pair<std::string, std::string> table[] = {
        {"plain", R"("plain")"},
        {"quote \" back \\ slash /", R"("quote \" back \\ slash /")"},
        {"line\nbreak\ttab\r\b\f", R"("line\nbreak\ttab\r\b\f")"},
        {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
        {"Grüße 世界 🎲", "\"Grüße 世界 🎲\""},
        {"bad \xff byte \xc3", "\"bad \xef\xbf\xbd byte \xef\xbf\xbd\""},
        {"surrogate \xed\xa0\x80", "\"surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
    };
    for (const auto& [text, json] : table) {
        std::string written = JsonWriter::Write(text);
        EXPECT_EQ(written, json);
        // The last argument turns exceptions off, so invalid text gives a discarded value that the
        // next line can test.
        nlohmann::json parsed = nlohmann::json::parse(written, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << written;
    }
}

TEST(LiteralJson, KeepsEachNumbersLiteralText) {
    // Going through a double would turn 1.50 into 1.5, 1E+05 into another spelling, and the
    // longest integers into rounded values. Those also exceed 64 bits, so they fit no built-in
    // integer type.
    const char* literals[] = {"0",
                              "-12",
                              "1.50",
                              "1.0",
                              "-0.0",
                              "0.52",
                              "1e5",
                              "1E+05",
                              "2e-3",
                              "123.4560",
                              "9223372036854775807",
                              "18446744073709551615",
                              "123456789012345678901234567890",
                              "0.1000000000000000055511151231257827"};
    for (const char* literal : literals) {
        // The literal is placed once before a comma and once before a bracket, so the end of a
        // number is found in both places.
        std::string text = std::string("{\"cell\":") + literal + ",\"list\":[" + literal + "]}";
        std::string error;
        std::optional<LiteralJson> doc = LiteralJson::Parse(text, &error);
        ASSERT_TRUE(doc) << error;
        const LiteralJson* cell = doc->Find("cell");
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->IsNumber());
        EXPECT_EQ(cell->text(), literal);
        EXPECT_EQ(cell->CellText(), literal);
        EXPECT_EQ(doc->Find("list")->at(0).text(), literal);
    }
}

TEST(LiteralJson, TellsKindsApartAndKeepsMemberOrder) {
    std::optional<LiteralJson> doc = LiteralJson::Parse(
        R"({"z":true,"b":"True","a":false,"n":null,"s":"1.50","e":"x\"y\u00e9","arr":[{}, []],"z":"again"})");
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->IsObject());
    std::vector<std::string> keys;
    for (size_t i = 0; i < doc->size(); ++i) keys.push_back(doc->keyAt(i));
    // The repeated z is kept as a member of its own, so the size and the positions count it twice.
    // at(0) reaches the first one, while Find gives the last.
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "b", "a", "n", "s", "e", "arr", "z"}));
    EXPECT_TRUE(doc->at(0).IsBool());
    EXPECT_TRUE(doc->at(0).boolean());
    // In a cell, booleans read True and False with a capital, unlike in JSON, and null reads as
    // empty text. CellText therefore cannot tell true from the string "True", but the kind can.
    EXPECT_EQ(doc->at(0).CellText(), "True");
    EXPECT_EQ(doc->Find("a")->CellText(), "False");
    EXPECT_TRUE(doc->Find("b")->IsString()) << "the text True stays a string";
    EXPECT_TRUE(doc->Find("s")->IsString()) << "a quoted number stays a string";
    EXPECT_TRUE(doc->Find("n")->IsNull());
    EXPECT_EQ(doc->Find("n")->CellText(), "");
    EXPECT_EQ(doc->Find("e")->text(), "x\"y\xc3\xa9");
    EXPECT_TRUE(doc->Find("arr")->at(0).IsObject());
    EXPECT_TRUE(doc->Find("arr")->at(1).IsArray());
    EXPECT_EQ(doc->Find("z")->text(), "again") << "a repeated name answers its last member";
    EXPECT_EQ(doc->Find("missing"), nullptr);
}

TEST(LiteralJson, RefusesWhatIsNotJson) {
    // Among these are things that looser readers accept: a trailing comma, a leading zero or plus
    // sign, NaN, single quotes and comments. Text after a complete value is refused as well.
    for (const char* text : {"", "{", R"({"a":1,})", "[1 2]", "01", "+1", ".5", "NaN", "{'a':1}", "[1] x",
                             "\"bad \xff utf8\"", "// comment\n1"}) {
        std::string error;
        EXPECT_FALSE(LiteralJson::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Damaged or hostile text nests without end; past the limit it is refused like broken text,
// and a whole megabyte of brackets neither overflows the stack nor leaves a tree behind.
TEST(LiteralJson, RefusesNestingBeyondTheLimitAtAnySize) {
    // `depth` containers around a number, arrays and objects in turn.
    auto nested = [](int depth, bool mixed = false) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            const bool object = mixed && i % 2 == 1;
            open += object ? "{\"k\":" : "[";
            close += object ? '}' : ']';
        }
        // The closing signs were gathered in opening order and must be used in reverse. Mixed
        // depth 2 collects ] and }, which turned round gives [{"k":1}].
        return open + "1" + std::string(close.rbegin(), close.rend());
    };
    const int limit = LiteralJson::kMaxDepth;
    // The error text checked below contains the number itself, so a changed limit should stop here
    // first, where the cause is plain.
    ASSERT_EQ(limit, 512);
    struct Case {
        std::string text;
        bool accepted;
    } cases[] = {
        {nested(limit), true},
        {nested(limit, true), true},
        {nested(limit + 1), false},
        {nested(limit + 1, true), false},
        {std::string(1'000'000, '['), false},
        {nested(1'000'000, true), false},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<LiteralJson> doc = LiteralJson::Parse(c.text, &error);
        EXPECT_EQ(doc.has_value(), c.accepted)
            << c.text.substr(0, 12) << "... (" << c.text.size() << " bytes)";
        if (!c.accepted) {
            // The million open brackets are also unfinished text, yet the error has to name the
            // depth. This shows that reading stopped at the limit and did not go on to the end.
            EXPECT_NE(error.find("nested deeper than 512"), std::string::npos) << error;
        }
    }
    // The deepest accepted tree is whole: walk down to the number.
    std::optional<LiteralJson> doc = LiteralJson::Parse(nested(limit));
    ASSERT_TRUE(doc);
    const LiteralJson* at = &*doc;
    // One step per container: after 512 of them the pointer stands on the number inside the
    // innermost array. It points into doc, which must stay alive during the walk.
    for (int i = 0; i < limit; ++i) at = &at->at(0);
    EXPECT_EQ(at->text(), "1");
}

}  // namespace

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "sheets/SheetReader.h"

using namespace qm;

namespace {

// The text of `column` in row `row` of the array "a", or empty when absent.
std::optional<std::string> Cell(const std::string& json, size_t row, const char* column) {
    SheetDocument doc("data", json);
    EXPECT_TRUE(doc.ok()) << doc.error();
    SheetArray array(doc, "a");
    if (row >= array.size()) return std::nullopt;
    const std::string_view* text = array.Row(row).Get(array.Column(column));
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

TEST(SheetReader, ReadsEveryCellAsText) {
    struct Case {
        const char* cell;
        std::optional<std::string> text;
    } cases[] = {
        {R"("word")", "word"},
        {R"("")", ""},
        {"12", "12"},
        {"-7", "-7"},
        {"18446744073709551615", "18446744073709551615"},
        {"1.50", "1.50"},  // the literal, not the shortest form of the number
        {"1e3", "1e3"},
        {"-0.0", "-0.0"},
        {"0.1", "0.1"},
        {"true", "True"},
        {"false", "False"},
        {"null", std::nullopt},
        {R"({"x": 1})", std::nullopt},
        {"[1, 2]", std::nullopt},
        {R"("\u00e9\n")", "\xc3\xa9\n"},
    };
    for (const auto& c : cases) {
        std::string json = std::string(R"({"a": [{"id": 1, "c": )") + c.cell + "}]}";
        EXPECT_EQ(Cell(json, 0, "c"), c.text) << c.cell;
    }
    EXPECT_TRUE(
        engine::LogContains("sheet data, array \"a\", row 0, column \"c\": holds an object; read as absent"));
    EXPECT_TRUE(
        engine::LogContains("sheet data, array \"a\", row 0, column \"c\": holds an array; read as absent"));
}

TEST(SheetReader, KeepsRowsAndColumnsApart) {
    const std::string json = R"({
        "a": [{"x": "1", "y": "first"}, 5, {"y": "third", "x": 3, "x": "last wins"}, {}],
        "b": {"not": "an array"},
        "a2": [[1]]
    })";
    EXPECT_EQ(Cell(json, 0, "y"), "first");
    EXPECT_EQ(Cell(json, 1, "y"), std::nullopt);  // a row that is not an object has no cells
    EXPECT_EQ(Cell(json, 2, "y"), "third");       // columns in another order
    EXPECT_EQ(Cell(json, 2, "x"), "last wins");
    EXPECT_EQ(Cell(json, 3, "x"), std::nullopt);
    EXPECT_EQ(Cell(json, 0, "never"), std::nullopt);
    SheetDocument doc("data", json);
    EXPECT_EQ(SheetArray(doc, "b").size(), 0u);
    EXPECT_EQ(SheetArray(doc, "missing").size(), 0u);
    EXPECT_EQ(SheetArray(doc, "a").size(), 4u);
    EXPECT_TRUE(engine::LogContains("sheet data, array \"a\", row 1: not an object; row ignored"));
    EXPECT_TRUE(
        engine::LogContains("sheet data, member \"b\": not an array of rows; read as an empty array"));
    EXPECT_TRUE(engine::LogContains("sheet data, array \"a2\", row 0: not an object; row ignored"));
}

TEST(SheetReader, RejectsWhatIsNotAnObjectOfArrays) {
    const char* texts[] = {"", "{", "[]", "5", R"({"a": [}])", R"({"a": []} trailing)", "{\"a\": \"\xff\"}"};
    for (const char* text : texts) {
        SheetDocument doc("data", text);
        EXPECT_FALSE(doc.ok()) << text;
        EXPECT_FALSE(doc.error().empty()) << text;
    }
    EXPECT_TRUE(SheetDocument("data", R"({"a": []})").ok());
}

// A row's keys are first matched against the previous row's names as the text stands; a key
// written with escapes, or one that only starts like a known name, still finds its own column,
// and a name that is not JSON is still refused.
TEST(SheetReader, FindsEachColumnHoweverItsNameIsWritten) {
    struct Case {
        const char* first;   // the cell of row 0, naming a column
        const char* second;  // the cell of row 1
        const char* column;
        std::optional<std::string> text;  // of row 1 under `column`
    } cases[] = {
        {R"("id": 1)", R"("\u0069d": 2)", "id", "2"},
        {R"("ab": 1)", R"("abc": 2)", "ab", std::nullopt},
        {R"("abc": 1)", R"("ab": 2)", "ab", "2"},
        {R"("a\\b": 1)", R"("a\b": 2)", "a\\b", std::nullopt},  // a backspace, not a backslash
        {R"("a\\b": 1)", R"("a\b": 2)", "a\b", "2"},
        {R"("long_column_name_of_rows": 1)", R"("long_column_name_of_rowz": 2)", "long_column_name_of_rows",
         std::nullopt},
    };
    auto sheet = [](const std::string& first, const std::string& second) {
        return R"({"a": [{)" + first + "}, {" + second + "}]}";
    };
    for (const auto& c : cases) EXPECT_EQ(Cell(sheet(c.first, c.second), 1, c.column), c.text) << c.second;
    EXPECT_FALSE(SheetDocument("data", sheet(R"("q\"x": 1)", R"("q"x": 2)")).ok());
    EXPECT_FALSE(SheetDocument("data", sheet(R"("t\tx": 1)", "\"t\tx\": 2")).ok());  // a raw tab
}

// The in-place tokenizer's edges: what the reader keeps reading as before, and what it refuses.
TEST(SheetReader, KeepsItsReadingAtTheTokenizersEdges) {
    const std::string row = R"({"a": [{"c": -0, "d": 1e-400}]})";
    EXPECT_EQ(Cell(row, 0, "c"), "0");  // a whole number reads as its value
    EXPECT_EQ(Cell(row, 0, "d"), "1e-400");
    EXPECT_EQ(Cell("\xEF\xBB\xBF" + row, 0, "c"), "0");  // a byte order mark is skipped
    EXPECT_EQ(Cell(row + " \r\n\t", 0, "c"), "0");

    const std::string deep = R"({"a": [{"c": )" + std::string(600, '[') + std::string(600, ']') + "}]}";
    const std::string refused[] = {row + std::string(1, '\0'), row + std::string(1, '\0') + "x",
                                   R"({"a": [{"c": 1000e306}]})",
                                   R"({"a": [{"c": "a)" + std::string(1, '\0') + "\"}]}", deep};
    for (const std::string& text : refused) {
        SheetDocument doc("data", text);
        EXPECT_FALSE(doc.ok()) << text.size();
        EXPECT_FALSE(doc.error().empty()) << text.size();
    }
    EXPECT_TRUE(
        SheetDocument("data", R"({"a": [{"c": )" + std::string(100, '[') + std::string(100, ']') + "}]}")
            .ok());
}

}  // namespace

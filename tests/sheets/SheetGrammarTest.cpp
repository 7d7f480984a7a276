#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sheets/SheetReader.h"

using namespace qm;

namespace {

std::string RowWith(const std::string& cell) {
    return R"({"a": [{"id": 1, "c": )" + cell + "}]}";
}

// The text of column "c" of the only row, or nothing when the sheet is refused.
std::optional<std::string> Read(const std::string& json) {
    SheetDocument doc("data", json);
    if (!doc.ok()) {
        EXPECT_FALSE(doc.error().empty()) << json;
        return std::nullopt;
    }
    SheetArray array(doc, "a");
    const std::string_view* text = array.Row(0).Get(array.Column("c"));
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// Strings and numbers the tokenizer reads, with the text it keeps.
TEST(SheetGrammar, ReadsWellFormedCells) {
    struct Case {
        std::string cell;
        std::string text;
    } cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20AC")", "A\xc3\xa9\xe2\x82\xac"},
        {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},
        {R"("\udc00")", "\xed\xb0\x80"},  // a low surrogate alone is kept as it stands
        {R"("\u0000")", std::string(1, '\0')},
        {R"("abcdefghijklmnopqrstuvwxyz")", "abcdefghijklmnopqrstuvwxyz"},  // many words long
        {R"("abcdefgh")", "abcdefgh"},                                      // one word exactly
        {R"("abcdefghijklmnop\nqrstuvwxyz\t")", "abcdefghijklmnop\nqrstuvwxyz\t"},
        {"\"caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80\"",
         "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80"},
        {"0", "0"},
        {"-0.5e+10", "-0.5e+10"},
        {"1E5", "1E5"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"0.001e309", "0.001e309"},  // within range once the fraction counts
        {"1e-99999", "1e-99999"},    // an underflow is read
        {"0e99999", "0e99999"},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(RowWith(c.cell)), c.text) << c.cell;
}

// Texts that are not JSON, or not UTF-8, are refused with an error.
TEST(SheetGrammar, RefusesMalformedTexts) {
    const std::string cells[] = {
        "01",
        "1.",
        ".5",
        "+1",
        "1e",
        "1e+",
        "-",
        "-a",
        "tru",
        "nul",
        "falsey",
        "1e309",
        "-1e309",
        std::string(400, '9'),
        R"("\x")",
        R"("\u12")",
        R"("\u12G4")",
        R"("\ud800")",
        R"("\ud800\u0041")",
        R"("\ud800x")",
        "\"a\x01\"",
        "\"unclosed",
        "\"\\",
        "[1,]",
        "[1 2]",
        "\"\xc0\x80\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\x80\"",
        "\"\xe2\x82\"",
        "\"\xf5\x80\x80\x80\"",
    };
    for (const auto& cell : cells) EXPECT_EQ(Read(RowWith(cell)), std::nullopt) << cell;
    const std::string texts[] = {
        R"({"a": [{"c": 1,}]})", R"({"a": [{"c" 1}]})", R"({"a": [{"c": 1 "d": 2}]})",
        R"({"a": [{c: 1}]})",    R"({"a": [{"c": }]})", "  ",
        R"({"a": [])",           "{\"a\": []}\xff",
    };
    for (const auto& text : texts) EXPECT_EQ(Read(text), std::nullopt) << text;
}

}  // namespace

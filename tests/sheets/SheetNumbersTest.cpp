#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/tool.h"
#include "sheets/SheetTable.h"

using namespace qm;

namespace {

// The table readers' own number parsing gives bit for bit what the tool's conversions give,
// over plain decimals of every length and place of the point, rates, and the odd forms that
// fall back to the tool.
TEST(SheetNumbers, MatchTheToolsConversions) {
    std::vector<std::string> texts = {
        "",           "-",          "+1",           " 1",         "1 ",          "1.",         ".5",
        "-.5",        "1e3",        "1E-2",         "--1",        "1.2.3",       "%",          "5%%",
        "%5",         "5 %",        "1,5",          "-0",         "-0.0",        "0",          "007",
        "0000000001", "12345678",   "99999999999",  "2147483647", "-2147483648", "2147483648", "16777217",
        "0.1",        "0.30000001", "3.4028235e38", "1e39",       "abc",         "12.5%",      "-3%"};
    std::mt19937 random(7);  // a fixed seed
    for (int i = 0; i < 20000; ++i) {
        uint32_t digits = random() % 100000000;
        std::string d = std::to_string(digits);
        size_t point = random() % (d.size() + 1);
        std::string text = (random() % 4 == 0 ? "-" : "") + d.substr(0, point) +
                           (point < d.size() ? "." : "") + d.substr(point);
        if (text.back() == '.' || text.front() == '.') text = d;
        texts.push_back(text);
        texts.push_back(text + "%");
    }
    for (const auto& t : texts) {
        SCOPED_TRACE(t);
        EXPECT_EQ(sheet::ReadWholeNumber(t), tool::ToInt(t));
        EXPECT_EQ(sheet::ReadSheetInt(t), tool::getSheetValueToInt(t));
        EXPECT_EQ(std::bit_cast<uint32_t>(sheet::ReadNumber(t)), std::bit_cast<uint32_t>(tool::ToFloat(t)));
        EXPECT_EQ(std::bit_cast<uint32_t>(sheet::ReadSheetFloat(t)),
                  std::bit_cast<uint32_t>(tool::getSheetValueToFloat(t)));
    }
}

}  // namespace

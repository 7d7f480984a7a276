/*
 * Pins down the exact results of the helper functions and configuration tables: parsing, number
 * and time formatting, the message ring, grades and colours, keys, prices and the packed flags.
 * Most tests are tables of input and expected output that call static functions directly. Only the
 * test of packaged flags needs an engine Runtime. Edge values matter most here, since bad input
 * often yields a fallback value and not an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/compressor.h"
#include "core/configs.h"
#include "core/keys.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

using namespace qm;

namespace {

// Blanks around the number and a leading sign are accepted, but any other stray character makes
// the whole text 0, so "12a" is not read as 12. 2147483648 is one above the largest int and gives
// 0 instead of wrapping, while the smallest int still parses.
TEST(Tool, ParsesIntegersInTheInvariantCulture) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{" 42 ", 42},   {"+7", 7},         {"-5", -5},
                 {"4.2", 0},     {"1,000", 0},      {"", 0},
                 {"abc", 0},     {"2147483648", 0}, {"-2147483648", INT32_MIN},
                 {"\t12\n", 12}, {"-", 0},          {"12a", 0}};
    for (const auto& c : cases) EXPECT_EQ(tool::ToInt(c.text), c.value) << "'" << c.text << "'";
}

// A comma spoils the number whether it is meant as decimal point or thousands separator. An
// exponent and a bare leading or trailing point are fine, and the words for infinity and
// not-a-number give 0, so they cannot spread through later sums.
TEST(Tool, ParsesFloatsInTheInvariantCulture) {
    struct Case {
        const char* text;
        float value;
    } cases[] = {{"4.2", 4.2f}, {"4,2", 0},     {" -1.5 ", -1.5f}, {"1e3", 1000}, {".5", 0.5f},
                 {"", 0},       {"1,000.5", 0}, {"inf", 0},        {"nan", 0},    {"3.", 3}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(tool::ToFloat(c.text), c.value) << "'" << c.text << "'";
}

TEST(Tool, ReadsSheetCells) {
    // An empty cell gives -1 and an unreadable one 0, which lets a caller tell "not filled in"
    // from a bad value.
    EXPECT_EQ(tool::getSheetValueToInt(""), -1);
    EXPECT_EQ(tool::getSheetValueToInt("word"), 0);
    EXPECT_EQ(tool::getSheetValueToInt("12"), 12);
    EXPECT_FLOAT_EQ(tool::getSheetValueToFloat(""), -1);
    // A percent sign divides by 100: 12.5% becomes 0.125.
    EXPECT_FLOAT_EQ(tool::getSheetValueToFloat("12.5%"), 0.125f);
    EXPECT_FLOAT_EQ(tool::getSheetValueToFloat("25%"), 0.25f);
    EXPECT_FLOAT_EQ(tool::getSheetValueToFloat("word"), 0);
    EXPECT_FLOAT_EQ(tool::getSheetValueToFloat("1.5"), 1.5f);
    // A cell counts as true once it holds text, even "0" or "false"; only the empty one here is
    // false.
    EXPECT_TRUE(tool::getSheetValueToBool("0"));
    EXPECT_TRUE(tool::getSheetValueToBool("false"));
    EXPECT_FALSE(tool::getSheetValueToBool(""));
    EXPECT_FLOAT_EQ(tool::getFloatFromObject(Value(3)), 3.0f);
    EXPECT_FLOAT_EQ(tool::getFloatFromObject(Value(2.5f)), 2.5f);
    // Text inside a Value is not parsed: "7" gives 0, unlike a sheet cell.
    EXPECT_FLOAT_EQ(tool::getFloatFromObject(Value("7")), 0.0f);
    EXPECT_FLOAT_EQ(tool::getFloatFromObject(Value()), 0.0f);
}

TEST(Tool, FormatsNumbers) {
    // Rounding and cutting differ by function. StrF1 rounds and drops a zero decimal, so 10.04
    // becomes 10, and 10.25, an exact tie, goes to the even 10.2. TrimFloatToStr goes down to the
    // next tenth: 3.99 gives 3.9 and -0.01 gives -0.1. ToStrK cuts, so 1999 is still 1K. The float
    // 2.675f lies just below 2.675, hence 2.67. A finished progress of 8 out of 8 gives an empty
    // text.
    struct Case {
        std::string got, want;
    } cases[] = {
        {tool::StrN(1234), "1234"},
        {tool::StrN(-5), "-5"},
        {tool::StrF0(2.5), "2"},
        {tool::StrF0(3.5), "4"},  // exact binary value, half to even
        {tool::StrF2(2.675f), "2.67"},
        {tool::StrF3(0.001f), "0.001"},
        {tool::StrF1(10.0), "10"},
        {tool::StrF1(10.04), "10"},
        {tool::StrF1(10.25), "10.2"},
        {tool::StrF1(2.5), "2.5"},
        {tool::StrF1(-0.04), "0"},
        {tool::TrimFloatToStr(3.99), "3.9"},
        {tool::TrimFloatToStr(-0.01), "-0.1"},
        {tool::ToStrK(999), "999"},
        {tool::ToStrK(1000), "1K"},
        {tool::ToStrK(1999), "1K"},
        {tool::ToStrK(1000000), "1M"},
        {tool::Trim_strFloatZero("1.500"), "1.5"},
        {tool::Trim_strFloatZero("2.0"), "2"},
        {tool::Trim_strFloatZero("100.00"), "100"},
        {tool::Trim_strFloatZero("1.5"), "1.5"},
        {tool::Trim_strFloatZero("10"), "10"},
        {strs::makeStrsProgress(3, 8), "3 / 8 (37.5 %)"},
        {strs::makeStrsProgress(8, 8), ""},
        {strs::toPercent(0.5f), "50%"},
        {tool::RemoveSpace(" a b "), "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// The fixed-point writers write what printf's "%.Nf" writes, for halves, huge and tiny values
// and random ones alike (a zero that lost its sign aside).
TEST(Tool, FixedPointWritersAgreeWithPrintf) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 rng(7);
    std::vector<double> values = {0.5, 1.5, 2.5, -2.5, 0.125, 0.0625, 1e15, 1e300, -1e300, 5e-324,
                                  123456789.987654321, 0.994999, 0.995, 9.9995, 99999.99999};
    for (int i = 0; i < 4000; ++i) {
        // Drawing the exponent evenly gives tiny and huge numbers the same share; drawing the
        // value itself evenly would leave almost none below 1.
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-6, 12)(rng));
        values.push_back(std::uniform_real_distribution<double>(-1, 1)(rng) * magnitude);
        // Adds the same value rounded to float, since callers pass floats as well, whose binary
        // digits end earlier.
        values.push_back(static_cast<float>(values.back()));
    }
    using Writer = std::string (*)(double);
    const std::pair<Writer, int> writers[] = {{tool::StrF0, 0}, {tool::StrF2, 2}, {tool::StrF3, 3},
                                              {tool::StrF4, 4}, {tool::StrF5, 5}};
    for (double v : values)
        for (const auto& [write, decimals] : writers) {
            // The longest text is -1e300 with five decimals: a sign, 301 digits, a point and 5
            // digits make 308 characters, so nothing is cut off.
            char buf[512];
            std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
            std::string want = buf;
            // Drops the minus only when no digit other than 0 is left: "-0.00" becomes "0.00", but
            // "-0.01" keeps its sign.
            if (want[0] == '-' && want.find_first_not_of("-0.") == std::string::npos) want.erase(0, 1);
            ASSERT_EQ(write(v), want) << v << " to " << decimals << " places";
        }
}

// In SEC mode at most two parts appear, the largest that are not zero: 90061 is 1 day, 1 hour, 1
// minute and 1 second but reads "1d 1h", and 86430 skips the empty hours and minutes. MIN mode
// goes on to the third part, as 1501 shows. Without a day the text starts with a space, and zero
// or less gives an empty one.
TEST(Tool, TimeStringInBothModes) {
    struct Case {
        double number;
        const char* type;
        const char* text;
    } cases[] = {
        {90061, "SEC", "1d 1h"},   {3725, "SEC", " 1h 2m"}, {86430, "SEC", "1d 30s"}, {65, "SEC", " 1m 5s"},
        {3600, "SEC", " 1h"},      {86400, "SEC", "1d"},    {0, "SEC", ""},           {-5, "SEC", ""},
        {1500, "MIN", "1d 1h"},    {59, "MIN", " 59m"},     {1440, "MIN", "1d"},      {0, "MIN", ""},
        {1501, "MIN", "1d 1h 1m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tool::TimeString(c.number, c.type), c.text) << c.number << " " << c.type;
}

TEST(Tool, InstantsAreFourteenDigits) {
    DateTime t = DateTime::FromParts(2025, 1, 26, 9, 5, 3);
    EXPECT_EQ(tool::DateTimeToStr(t), "20250126090503");
    EXPECT_EQ(tool::StrTimeToDateTime("20250126090503"), t);
    // Covers an empty text, 13 digits, separators, 30 February and month 13: the right length is
    // not enough, the date must exist.
    for (const char* bad : {"", "2025012609050", "2025-01-26 09:05", "20250230000000", "20251301000000"})
        EXPECT_THROW(tool::StrTimeToDateTime(bad), std::invalid_argument) << bad;
}

TEST(Tool, RingKeepsTheLastTwentyLinesAndColoursByMarker) {
    for (int i = 1; i <= 21; ++i) tool::tshow("line " + std::to_string(i));
    ASSERT_EQ(tool::messages().size(), 20u);
    EXPECT_EQ(tool::messages().front(), "line 2");
    EXPECT_EQ(tool::PanelText().substr(0, 8), "\nline 2\n");
    // Round the ring more than once: every line stays whole and in order, however long.
    const std::string longTail(40, 'x');
    // These 44 lines go round the 20 places more than twice. Odd ones carry 40 extra characters,
    // so long and short lines replace one another in the same place and leftovers would show.
    for (int i = 22; i <= 65; ++i) tool::tshow("line " + std::to_string(i) + (i % 2 ? longTail : ""));
    ASSERT_EQ(tool::messages().size(), 20u);
    // 65 is the newest, so the 20 kept lines start at 46, which sits at index 0.
    for (int i = 46; i <= 65; ++i)
        EXPECT_EQ(tool::messages()[static_cast<size_t>(i - 46)], "line " + std::to_string(i) + (i % 2 ? longTail : ""));
    // The first character picks the colour and is removed; a closing marker, as in "!broken!",
    // goes too. A line without a marker stays untagged.
    struct Case {
        const char* line;
        const char* printed;
    } cases[] = {
        {"!broken!", "<color=#FF1F1F>broken</color>"},
        {"#info", "<color=#00B5FF>info</color>"},
        {"$plain", "<color=#FFFFFF>plain</color>"},
        {"%warn", "<color=#FF5151>warn</color>"},
        {"@note", "<color=#FFB324>note</color>"},
        {"nothing", "nothing"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(tool::ColouredLine(c.line), c.printed) << c.line;
}

TEST(Tool, PrintsOnlyWithTheLogFlag) {
    // Counts lines before and after, because a search for the text alone would not notice other
    // output.
    size_t before = engine::LogLineCount();
    tool::tshow("!quiet");
    EXPECT_EQ(engine::LogLineCount(), before) << "isLog is off by default";
    config_system::data()["isLog"] = true;
    tool::tshow("!loud!");
    EXPECT_TRUE(engine::LogContains("||||||||||||||||||  <color=#FF1F1F>loud</color>"));
}

TEST(Tool, GradesAndColourTags) {
    EXPECT_EQ(tool::grade_id("common"), 0);
    EXPECT_EQ(tool::grade_id("Common"), 0);
    EXPECT_EQ(tool::grade_id("epic"), 3);
    EXPECT_EQ(tool::grade_id("Epic"), 0) << "letter case counts: an unlisted key reads as common";
    EXPECT_EQ(tool::grade_id("SUPREME"), 0);
    EXPECT_EQ(tool::grade_id("bogus"), 0);
    EXPECT_EQ(tool::getGradeKey(6), "supreme");
    EXPECT_EQ(tool::getGradeKey(7), "");
    // The text ids run against the grade: 3 has 7054 and 4 has 7053, so adding the grade to a base
    // id would give wrong names.
    EXPECT_EQ(tool::GradeNameTextId(3), 7054);
    EXPECT_EQ(tool::GradeNameTextId(4), 7053);
    EXPECT_EQ(tool::SetColor_byGrade(6, "x"), "<color=#FFD200>x</color>");
    EXPECT_EQ(tool::SetColor_byGrade(9, "x"), "<color=#FFFFFF>x</color>");
    // A grade outside the table gives a fully transparent colour, recognisable by alpha 0.
    EXPECT_EQ(tool::GetGradeColor(-1).a, 0);
    EXPECT_EQ(tool::Vector4ToHex(tool::GetGradeColor(2)), "#249BFF");
    EXPECT_EQ(tool::UpgradeKeyTextId("bullet_speed"), -1);
    EXPECT_EQ(tool::ToUpper("bullet_speed"), "BULLET_SPEED");
    EXPECT_EQ(tool_color::get("toast_positive"), tool_color::named("green"));
    EXPECT_EQ(tool_color::get("tool"), tool_color::named("emerald"));
    EXPECT_EQ(tool_color::get("nothing").a, 0);
}

TEST(Keys, VocabularyAndLanguageColumns) {
    // A constant's value cannot be told from its name: some are lower case, some upper, and
    // NICK_NAME loses its underscore. Changing a value's spelling changes the key itself.
    EXPECT_EQ(keys::SELECTED_MAP_GENERAL_STAGE_ID, "selected_map_general_stage_id");
    EXPECT_EQ(keys::COUNT_BATTLE, "COUNT_BATTLE");
    EXPECT_EQ(keys::LASTTIME_CHECKED_DAILY, "LASTTIME_CHECKED_DAILY");
    EXPECT_EQ(keys::NICK_NAME, "nickname");
    EXPECT_EQ(keys::SPEED_PAUSE, "SPEED_PAUSE");
    EXPECT_EQ(keys::SPEED_SLOW, "speedslow");
    EXPECT_EQ(keys::BOX_MAGICSTONE_SPECIAL, "box_magicstone_special");
    EXPECT_EQ(keys::STRS_OF("vn"), "LVN");
    EXPECT_THROW(keys::STRS_OF("xx"), std::out_of_range);
    ASSERT_EQ(keys_class::grades().size(), 7u);
    EXPECT_EQ(keys_class::grades()[6], "supreme");
    EXPECT_EQ(keys::STRS_LANGUAGE().size(), 13u);
}

TEST(Configs, PricesAndLimits) {
    // Index -1 is a valid step that costs nothing. Below it and above 19 comes 99999999, a price
    // meant to be out of reach, so a wrong index never yields a free upgrade.
    EXPECT_EQ(config_price::Get_level_upgrade(-1), 0);
    EXPECT_EQ(config_price::Get_level_upgrade(0), 10);
    EXPECT_EQ(config_price::Get_level_upgrade(1), 20);
    EXPECT_EQ(config_price::Get_level_upgrade(19), 2000);
    EXPECT_EQ(config_price::Get_level_upgrade(20), 99999999);
    EXPECT_EQ(config_price::Get_level_upgrade(-2), 99999999);
    EXPECT_EQ(config_price::Get_used_levelstone(0), 10);
    EXPECT_EQ(config_price::Get_used_levelstone(1), 30);
    EXPECT_EQ(config_price::Get_used_levelstone(2), 75);
    EXPECT_EQ(config_price::Get_used_levelstone(-1), 0);
    EXPECT_EQ(config_price::Get_grade_upgrade(4), 400);
    EXPECT_EQ(config_price::Get_grade_upgrade(6), 99999999);
    EXPECT_EQ(config_limit::Get_levelId_max_unit(6), 19);
    EXPECT_EQ(config_limit::Get_levelId_max_unit(7), 0);
    EXPECT_EQ(config_limit::Get_levelId_max_unit(-1), 0);
    EXPECT_EQ(config_reward::Get_amount_levelstone_byDismantleGradeId(6), 37);
    float sum = 0;
    for (float c : config_chances::gradeDefault()) sum += c;
    // The chances add up to 0.9996, not 1, and the tolerance is tight enough to tell the two
    // apart. Code that draws from them cannot rely on a full sum.
    EXPECT_NEAR(sum, 0.9996f, 1e-5);
    EXPECT_EQ(config_system::urls().at("notice"), configs::URL_SHEET + "/notice.json");
    EXPECT_EQ(config_system::urls().at("data"), configs::URL_SHEET + "/5630_data.json");
}

TEST(Configs, FlagDefaultsAndKinds) {
    EXPECT_FALSE(config_system::isLog());
    EXPECT_TRUE(config_system::isOnlineSheet());
    EXPECT_EQ(config_system::market(), "google");
    // The comparison is exact: "Demo" with a capital does not switch the demo version on.
    config_system::data()["versionType"] = std::string("Demo");
    EXPECT_FALSE(config_system::isDemoVersion());
    config_system::data()["versionType"] = std::string("demo");
    EXPECT_TRUE(config_system::isDemoVersion());
    EXPECT_NE(config_system::Log_info_text().find("DEMO.\nTARGET Sheet. s.5630\nLIMIT prefs. v0.001"),
              std::string::npos);
}

}  // namespace

namespace {

TEST(Configs, PackagedFlagsUnpackWithDefaultsForMissingKeys) {
    engine::Runtime rt;
    // The panel has to exist before Pre runs, as Pre is what switches it off.
    auto& debug = engine::CreateObject("debug", &engine::CreateObject("canvas"));
    config_system::Pre();
    EXPECT_FALSE(debug.activeSelf()) << "the debug panel follows isDebug";
    EXPECT_TRUE(engine::LogContains("DATA CONFIG FILE : isLog, isOnlineSheet"));
    EXPECT_EQ(config_system::market(), "google");
    EXPECT_FALSE(config_system::isCheat());

    // The flag arrives as the text "true" and is still read as a boolean. The market is present
    // but empty, which replaces the default; only an absent key falls back to it.
    config_system::Load(compressor::CompressString(R"({"isLog":"true","market":""})"));
    EXPECT_TRUE(config_system::isLog());
    EXPECT_EQ(config_system::market(), "");
    EXPECT_EQ(config_system::versionType(), "live") << "a missing key keeps its default";
    EXPECT_TRUE(config_system::isTutorial());

    for (const char* broken : {"not base64 at all!", "aGVsbG8="})
        EXPECT_THROW(config_system::Load(broken), std::runtime_error) << broken;
    // Unlike the texts above, this one is packed properly and holds valid JSON, but an array has
    // no named flags to read.
    EXPECT_THROW(config_system::Load(compressor::CompressString("[1,2]")), std::runtime_error);
}

}  // namespace

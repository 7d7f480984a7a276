// The cloud payload: the save JSON of each group with its key codes, applying a stored value
// back to its group, the backup digest, and values that are private to their account.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PersistFixture.h"
#include "backend/zavod.h"
#include "core/compressor.h"
#include "engine/Log.h"
#include "playerdata/userData.h"
#include "playerdata/userData_transfer.h"
#include "playerdata/zavod_data.h"
#include "playerdata/zavod_data_convert_myItems.h"
#include "playerdata/zavod_data_convert_player_stats.h"
#include "services/LocalPlugin.h"

namespace {

using namespace qm;
using persisttest::PersistTest;

// The converters work on raw JSON text and replace a quoted text when the whole of it is in their
// table, so part_slot_0 stays although part_count has a code, and hp inside a longer sentence
// stays too. The tables must not be mixed: ST becomes stat_type for items but is_move_short_touch
// for player stats. Values are converted like member names, which is why range comes out as RG.
TEST(KeyCodes, ReplaceWholeQuotedTextsOnlyAndEachTableOnItsOwn) {
    namespace items = zavod_data_convert_myItems;
    namespace stats = zavod_data_convert_player_stats;
    struct Case {
        std::function<std::string(std::string_view)> convert;
        const char* raw;
        const char* expected;
    } cases[] = {
        {items::Chg_toSave, R"({"type":"artifact","id":5,"stat_type":"range"})",
         R"({"TY":"artifact","id":5,"ST":"RG"})"},
        {items::Chg_toLoad, R"({"TY":"artifact","id":5,"ST":"RG"})",
         R"({"type":"artifact","id":5,"stat_type":"range"})"},
        {items::Chg_toLoad, R"({"ST":"HP"})", R"({"stat_type":"hp"})"},
        {items::Chg_toSave, R"({"part_slot_0":-1,"buff_type_1":"x","stone_id":2})",
         R"({"part_slot_0":-1,"buff_type_1":"x","stone_id":2})"},
        {stats::Chg_toSave, R"({"level_id":3,"exp":120,"COUNT_BATTLE":7})",
         R"({"LI":3,"EX":120,"COUNT_BATTLE":7})"},
        {stats::Chg_toLoad, R"({"ST":1,"PC":2,"BS":3})",
         R"({"is_move_short_touch":1,"purchased_count":2,"selected_map_boss_stage_id":3})"},
        {items::Chg_toLoad, R"({"ST":1,"PC":2,"BS":3})",
         R"({"stat_type":1,"part_count":2,"bullet_speed":3})"},
        {items::Chg_toSave, R"({"s":"say \"hp\" now","t":"a\\"})", R"({"s":"say \"hp\" now","t":"a\\"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.convert(c.raw), c.expected) << c.raw;
    // Each item name must come back from its own code. Two names sharing one code would fail here,
    // because the load side can return just one of them.
    for (const auto& [key, code] : items::KEYS_SAVE)
        EXPECT_EQ(items::Chg_toLoad(items::Chg_toSave("\"" + std::string(key) + "\"")),
                  "\"" + std::string(key) + "\"");
    // These counts pin the table sizes, so adding or removing a key code means changing the number
    // here as well.
    EXPECT_EQ(items::KEYS_SAVE.size(), 24u);
    EXPECT_EQ(stats::KEYS_SAVE.size(), 24u);
}

TEST(Payload, AnItemStoreRoundTripsWithItsTypes) {
    // One record mixes text, integer, float and bool, because the comparison after loading is on
    // typed values. The float 0.52f has to be written as 0.52, not as the longer digits of its
    // double form.
    userData::data_myItems["artifact"][5] =
        Dict{{"type", Value("artifact")},   {"id", Value(5)},          {"stat_type", Value("range")},
             {"stat_amount", Value(0.52f)}, {"equipped", Value(true)}, {"part_slot_0", Value(-1)}};
    const userData::ItemStore before = userData::data_myItems;
    const std::string json = zavod_data::getSaveData("my_items");
    EXPECT_EQ(
        json,
        R"({"artifact":{"5":{"TY":"artifact","id":5,"ST":"RG","SA":0.52,"EQ":true,"part_slot_0":-1}}})");
    // Emptied first, so that the equality below can come from nothing but the loaded JSON.
    userData::data_myItems.clear();
    // The _force key fills the same store as my_items, and the pending store has to stay empty.
    zavod_data::Set_loadData("my_items_force", json);
    EXPECT_EQ(userData::data_myItems, before);
    EXPECT_TRUE(userData::data_myItems_temp.empty());
}

// The stored bytes of an item group for every kind of value: files on disk and the cloud copy
// are compared and decoded as these exact texts, so a faster writer must not change one byte.
TEST(Payload, TheItemGroupTextIsTheSameByteForByteForEveryKindOfValue) {
    // JSON has no form for these two, so the writer puts null in their place.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The integer 9007199254740993 is 2^53 + 1, which a double cannot hold, so integers must not
    // pass through floating point. Each byte that is not valid UTF-8 becomes one replacement
    // character: the pair c0 af gives two and the surrogate bytes ed a0 80 give three. Integer
    // member names are written as quoted text in insertion order, and a DateTime as its digits
    // from year to second.
    struct Case {
        Dict record;
        const char* expected;
    } cases[] = {
        {{}, "{}"},
        {{{"type", Value("unit")}, {"grade_id", Value(-3)}, {"equipped", Value(false)}, {"x", Value()}},
         R"({"TY":"unit","GI":-3,"EQ":false,"x":null})"},
        {{{"hp", Value(100.37f)},
          {"atk", Value(1e-7f)},
          {"range", Value(3e38f)},
          {"stun", Value(100.0f)},
          {"a", Value(-0.0f)},
          {"b", Value(7.038531e-26f)},
          {"c", Value(nan)},
          {"d", Value(-inf)}},
         R"({"HP":100.37,"AT":1e-07,"RG":3e+38,"SU":100,"a":-0,"b":7.038531e-26,"c":null,"d":null})"},
        {{{"big", Value(int64_t{9007199254740993})}, {"min", Value(std::numeric_limits<int64_t>::min())}},
         R"({"big":9007199254740993,"min":-9223372036854775808})"},
        // Text values equal to a named stat take its code as member names do; codes stay as they are.
        {{{"stat_type", Value("hp")}, {"s", Value("HP")}, {"t", Value("type ")}},
         R"({"ST":"HP","s":"HP","t":"type "})"},
        {{{"q\"k", Value("say \"hp\"\n\t\\ \x01\x1f")},
          {"u", Value("\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80")},
          {"bad", Value("a\xff"
                        "b\xc0\xaf"
                        "c\xed\xa0\x80")}},
         "{\"q\\\"k\":\"say \\\"hp\\\"\\n\\t\\\\ "
         "\\u0001\\u001f\",\"u\":\"\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80\","
         "\"bad\":\"a\xef\xbf\xbd"
         "b\xef\xbf\xbd\xef\xbf\xbd"
         "c\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"}"},
        {{{"list", Value(List{Value(1), Value("atk"), Value(List{}), Value(Dict{})})},
          {"rec", Value(Dict{{"range", Value(3.25f)}, {"in", Value(Dict{{"hp", Value(2)}})}})},
          {"ids", Value(IntDict{{3, Value("hp")}, {-1, Value(List{})}})},
          {"at", Value(DateTime::FromParts(2026, 3, 4, 5, 6, 7))}},
         R"({"list":[1,"AT",[],{}],"rec":{"RG":3.25,"in":{"HP":2}},"ids":{"3":"HP","-1":[]},"at":"20260304050607"})"},
    };
    for (const auto& c : cases) {
        // Each record sits alone as item 12 of part, so the expected text needs to spell out just
        // the record itself.
        userData::data_myItems.clear();
        userData::data_myItems["part"][12] = c.record;
        EXPECT_EQ(zavod_data::getSaveData("my_items"), std::string(R"({"part":{"12":)") + c.expected + "}}");
    }

    // A store of several groups, each with its items in their order; the pending store is written alike.
    userData::data_myItems.clear();
    userData::data_myItems["unit"][7] = Dict{{"level_id", Value(4)}};
    // Added after 7 and expected after it: items follow insertion order, not numeric order. The
    // groups do the same, as magicstone is written last.
    userData::data_myItems["unit"][-2] = Dict{};
    // The bare index creates the group without items, which must still be written as an empty
    // object.
    userData::data_myItems["part"];
    userData::data_myItems["magicstone"][0] = Dict{{"stat_amount", Value(0.5f)}};
    userData::data_myItems_temp = userData::data_myItems;
    const char* store = R"({"unit":{"7":{"LI":4},"-2":{}},"part":{},"magicstone":{"0":{"SA":0.5}}})";
    EXPECT_EQ(zavod_data::getSaveData("my_items"), store);
    EXPECT_EQ(zavod_data::getSaveData("my_items_temp"), store);
    // The backup digest holds the owned store with its names as they are.
    EXPECT_NE(
        zavod_data::getSaveDataFull().find(
            R"(#{"unit":{"7":{"level_id":4},"-2":{}},"part":{},"magicstone":{"0":{"stat_amount":0.5}}}#)"),
        std::string::npos);
    userData::data_myItems.clear();
    EXPECT_EQ(zavod_data::getSaveData("my_items"), "{}");
    userData::data_myItems_temp.clear();
}

// More distinct texts than a save keeps quoted, texts alike in their first and last bytes,
// and long texts with escapes: still the plain text of each.
TEST(Payload, TheItemGroupTextHoldsManyDistinctAndLongTextsAsTheyAre) {
    userData::data_myItems.clear();
    std::string expected = R"({"unit":{)";
    const std::string longText = std::string(70, 'x') + "\"hp\"";
    // Names differ in their middle digits alone, for instance abcdefgh4212345678 for item 42, so a
    // lookup that compared length and both ends would confuse 42 with 43. The values repeat every
    // seven items, so repeated texts are mixed in with new ones.
    for (int i = 0; i < 500; ++i) {
        const std::string name = "abcdefgh" + std::to_string(i) + "12345678";
        const std::string value = "v" + std::to_string(i % 7);
        // The 74-character text is used both as a value and as a member name. The quoted hp inside
        // it is escaped and keeps its letters, while the value that is exactly hp turns into HP.
        userData::data_myItems["unit"][i] =
            Dict{{name, Value(value)}, {"type", Value(longText)}, {longText, Value("hp")}};
        // The expected text is built by hand instead of through the converters, so a mistake
        // shared by writer and converter cannot hide. A comma goes before each item but the first.
        expected += (i ? ",\"" : "\"") + std::to_string(i) + R"(":{")" + name + R"(":")" + value +
                    R"(","TY":")" + std::string(70, 'x') + R"(\"hp\"",")" + std::string(70, 'x') +
                    R"(\"hp\"":"HP"})";
    }
    EXPECT_EQ(zavod_data::getSaveData("my_items"), expected + "}}");
    userData::data_myItems.clear();
}

TEST(Payload, AValueThatDoesNotFitLeavesTheGroupAsItWas) {
    // Known contents to compare with afterwards: a load that fails halfway must not have cleared
    // or partly filled these groups.
    userData::data_quest = {{1, 1}};
    userData::data_player_stats = {{"level_id", 2}};
    // In order: a member name that is no integer, an array where an object is needed, text for an
    // integer, a fraction for an integer, text for a bool, and text that is not JSON at all.
    const std::pair<const char*, const char*> bad[] = {
        {"quest", R"({"x":1})"},
        {"quest", R"([1])"},
        {"player_stats", R"({"LI":"two"})"},
        {"player_stats", R"({"LI":1.5})"},
        {"my_items", R"({"unit":{"0":{"EQ":"maybe"}}})"},
        {"decks", "not json"},
    };
    for (auto [key, json] : bad)
        EXPECT_THROW(zavod_data::Set_loadData(key, json), std::runtime_error) << json;
    EXPECT_EQ(userData::data_quest, (tsl::ordered_map<int, int>{{1, 1}}));
    EXPECT_EQ(userData::data_player_stats, (userData::IntRecord{{"level_id", 2}}));

    // An unknown group is handled more mildly than a bad value: saving gives an empty text, and
    // loading writes a log line without throwing.
    EXPECT_EQ(zavod_data::getSaveData("unknown"), "");
    engine::ClearLog();
    zavod_data::Set_loadData("unknown", "{}");
    EXPECT_TRUE(engine::LogContains("Load Data Error : unknown"));
    EXPECT_EQ(zavod_data::Decompress(R"({"1":1})"), R"({"1":1})") << "no prefix: the JSON itself";
    // The five bars mark a compressed value, so what follows must unpack. Text that does not is an
    // error and is not taken as plain JSON.
    EXPECT_THROW(zavod_data::Decompress("|||||%%%"), std::runtime_error);
}

TEST(Payload, TheBackupOfANewPlayerIsOneJsonStringOfTheDigest) {
    // With one group filled, the digest shows its place among the empty ones, and its names stay
    // uncoded.
    userData::data_sys = {{"language", "en"}};
    const std::string text = zavod_data::getSaveDataFull();
    EXPECT_EQ(text,
              R"(BP#BD#BE#BM#BT#BA#BQ#BS#BL#tutorial_complete@{}#{}#{}#{}#{}#{}#{}#{"language":"en"}#[]#[])");
    // The digest is not JSON itself, so the backup wraps it as one JSON string, with the quotes
    // around language and en escaped.
    EXPECT_EQ(zavod_data::getSaveData("backup"), nlohmann::json(text).dump());
}

TEST_F(PersistTest, CloudLoadsApplyOverridesToTheirGroupAndEmptyValuesChangeNothing) {
    SignIn();
    // Seeds the stored form directly: the five-bar prefix, then the compressed JSON.
    PutCloud("quest_force", "|||||" + compressor::CompressString(R"({"3":3})"));
    PutCloud("quest", "");
    userData::data_quest = {{1, 1}};
    // The empty value must not be parsed or clear the group, so quest still holds 1:1 afterwards.
    EXPECT_EQ(Run(zavod_data::Load("quest")), "");
    EXPECT_EQ(userData::data_quest, (tsl::ordered_map<int, int>{{1, 1}}));
    // The override replaces the group and is not merged into it: 1:1 is gone and 3:3 remains.
    EXPECT_EQ(Run(zavod_data::Load("quest_force")), R"({"3":3})");
    EXPECT_EQ(userData::data_quest, (tsl::ordered_map<int, int>{{3, 3}}));
    // The fault hits the next storage load alone, so the fetch of never_saved after it gets a real
    // answer and reports Absent.
    backend().FaultNext("Storage.Load", "lost");
    EXPECT_EQ(Run(zavod_data::Fetch("quest")).read, Read::Failed) << "a failure is not an absence";
    EXPECT_EQ(Run(zavod_data::Fetch("never_saved")).read, Read::Absent);
}

TEST_F(PersistTest, CloudValuesAndLocalFilesBelongToTheirAccount) {
    SignIn();
    const std::string first = zavod::openId();
    userData::data_quest = {{1, 1}};
    userData::Save_quest().Detach();
    ASSERT_TRUE(Run(zavod_data::Save("quest")));
    EXPECT_EQ(userData_transfer::GetPath_saveFile("quest"), "dataSave/" + first + "/gamedata_quest.json");

    // A second device signs in to its own guest account.
    services::LocalPlugin other(backend(), {"other-device", 0.1});
    probe.calls.clear();
    zavod::plugin = &other;
    SignInGuest();
    // With equal accounts the three checks below would prove nothing, so the test stops here.
    ASSERT_NE(zavod::openId(), first);
    EXPECT_EQ(Run(zavod_data::Fetch("quest")).read, Read::Absent) << "another account's value";
    EXPECT_EQ(userData_transfer::LoadLocal("quest").read, Read::Absent) << "another account's file";
    EXPECT_TRUE(userData_transfer::que().empty()) << "another account's queue";

    // The account id becomes part of a file path, so one containing slashes and dots must still
    // give a single folder name. That name starts with id_.
    zavod::userInfo["openID"] = "../../escape/.";
    const std::string folder = userData_transfer::AccountFolder();
    EXPECT_EQ(folder.find('/'), std::string::npos);
    EXPECT_EQ(folder.rfind("id_", 0), 0u) << folder;
}

}  // namespace

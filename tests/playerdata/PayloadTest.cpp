// The cloud payload: the save JSON of each group with its key codes, applying a stored value
// back to its group, the backup digest, and values that are private to their account.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PersistFixture.h"
#include "accounts/zavod.h"
#include "engine/Log.h"
#include "playerdata/compressor.h"
#include "playerdata/userData.h"
#include "playerdata/userData_transfer.h"
#include "playerdata/zavod_data.h"
#include "playerdata/zavod_data_convert_myItems.h"
#include "playerdata/zavod_data_convert_player_stats.h"
#include "services/LocalPlugin.h"

namespace {

using namespace qm;
using persisttest::PersistTest;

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
    for (const auto& [key, code] : items::KEYS_SAVE)
        EXPECT_EQ(items::Chg_toLoad(items::Chg_toSave("\"" + std::string(key) + "\"")),
                  "\"" + std::string(key) + "\"");
    EXPECT_EQ(items::KEYS_SAVE.size(), 24u);
    EXPECT_EQ(stats::KEYS_SAVE.size(), 24u);
}

TEST(Payload, AnItemStoreRoundTripsWithItsTypes) {
    userData::data_myItems["artifact"][5] =
        Dict{{"type", Value("artifact")},   {"id", Value(5)},          {"stat_type", Value("range")},
             {"stat_amount", Value(0.52f)}, {"equipped", Value(true)}, {"part_slot_0", Value(-1)}};
    const userData::ItemStore before = userData::data_myItems;
    const std::string json = zavod_data::getSaveData("my_items");
    EXPECT_EQ(
        json,
        R"({"artifact":{"5":{"TY":"artifact","id":5,"ST":"RG","SA":0.52,"EQ":true,"part_slot_0":-1}}})");
    userData::data_myItems.clear();
    zavod_data::Set_loadData("my_items_force", json);
    EXPECT_EQ(userData::data_myItems, before);
    EXPECT_TRUE(userData::data_myItems_temp.empty());
}

TEST(Payload, AValueThatDoesNotFitLeavesTheGroupAsItWas) {
    userData::data_quest = {{1, 1}};
    userData::data_player_stats = {{"level_id", 2}};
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

    EXPECT_EQ(zavod_data::getSaveData("unknown"), "");
    engine::ClearLog();
    zavod_data::Set_loadData("unknown", "{}");
    EXPECT_TRUE(engine::LogContains("Load Data Error : unknown"));
    EXPECT_EQ(zavod_data::Decompress(R"({"1":1})"), R"({"1":1})") << "no prefix: the JSON itself";
    EXPECT_THROW(zavod_data::Decompress("|||||%%%"), std::runtime_error);
}

TEST(Payload, TheBackupOfANewPlayerIsOneJsonStringOfTheDigest) {
    userData::data_sys = {{"language", "en"}};
    const std::string text = zavod_data::getSaveDataFull();
    EXPECT_EQ(text,
              R"(BP#BD#BE#BM#BT#BA#BQ#BS#BL#tutorial_complete@{}#{}#{}#{}#{}#{}#{}#{"language":"en"}#[]#[])");
    EXPECT_EQ(zavod_data::getSaveData("backup"), nlohmann::json(text).dump());
}

TEST_F(PersistTest, CloudLoadsApplyOverridesToTheirGroupAndEmptyValuesChangeNothing) {
    SignIn();
    PutCloud("quest_force", "|||||" + compressor::CompressString(R"({"3":3})"));
    PutCloud("quest", "");
    userData::data_quest = {{1, 1}};
    EXPECT_EQ(Run(zavod_data::Load("quest")), "");
    EXPECT_EQ(userData::data_quest, (tsl::ordered_map<int, int>{{1, 1}}));
    EXPECT_EQ(Run(zavod_data::Load("quest_force")), R"({"3":3})");
    EXPECT_EQ(userData::data_quest, (tsl::ordered_map<int, int>{{3, 3}}));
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
    ASSERT_NE(zavod::openId(), first);
    EXPECT_EQ(Run(zavod_data::Fetch("quest")).read, Read::Absent) << "another account's value";
    EXPECT_EQ(userData_transfer::LoadLocal("quest").read, Read::Absent) << "another account's file";
    EXPECT_TRUE(userData_transfer::que().empty()) << "another account's queue";

    zavod::userInfo["openID"] = "../../escape/.";
    const std::string folder = userData_transfer::AccountFolder();
    EXPECT_EQ(folder.find('/'), std::string::npos);
    EXPECT_EQ(folder.rfind("id_", 0), 0u) << folder;
}

}  // namespace

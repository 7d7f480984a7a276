// The load of the save groups: a value of an earlier version in the key-value store, an
// override in the cloud (applied, emptied, queued, never applied twice), the local file over
// the cloud copy, the cloud copy, and defaults only when the copy is known to be absent.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PersistFixture.h"
#include "backend/zavod_resource.h"
#include "core/Dialog_system.h"
#include "core/compressor.h"
#include "core/prefs.h"
#include "engine/Log.h"
#include "playerdata/userData.h"
#include "playerdata/userData_ingame.h"
#include "playerdata/userData_playerStats.h"
#include "playerdata/userData_transfer.h"
#include "playerdata/zavod_data.h"
#include "sheets/json.h"
#include "sheets/json_enhance.h"
#include "support/GameSheets.h"

namespace {

// The statistics without the backend request counter, which every request raises.
qm::userData::IntRecord WithoutRequestCount(qm::userData::IntRecord stats) {
    // The parameter is a copy, so erasing here leaves the live statistics as they are.
    stats.erase("COUNT_CALLNANOO");
    return stats;
}

using namespace qm;
using persisttest::PersistTest;
using Quests = tsl::ordered_map<int, int>;
using Keys = std::deque<std::string>;

// Builds a group in its stored form: five bars, then the compressed JSON. The damaged values in
// the table keep the bars but put plain text behind them, so they are taken for packed data and
// fail when unpacked.
std::string Packed(const std::string& json) {
    return "|||||" + compressor::CompressString(json);
}

// The fixture's tools open to the table's cases.
class LoadOrder : public PersistTest {
  public:
    using PersistTest::Cloud;
    using PersistTest::FileText;
    using PersistTest::GroupFile;
    using PersistTest::probe;
    using PersistTest::PutCloud;
    using qmtest::ZavodFixture::backend;
    using qmtest::ZavodFixture::Run;
    using qmtest::ZavodFixture::storage;

    // A start on a new device: no load has run, no group is in memory, no message is up.
    void SetUp() override {
        // The groups are globals, so they are reset by hand. With the message id at -1, a later
        // check for 2 or 172 is met only by a message that came up during the test.
        userData::loadState = userData::LoadState::Idle;
        userData_ingame::damaged.clear();
        userData::data_player_stats.clear();
        userData::data_timeStamps.clear();
        userData::data_quest.clear();
        Dialog_system::selected_id = -1;
        SignIn();
    }
    // A failed ASSERT returns from this helper alone, not from its caller. The parameterised test
    // therefore looks at HasFatalFailure before it goes on to the step.
    void LocalFile(const std::string& key, const std::string& text) {
        ASSERT_TRUE(files().ReplaceText(GroupFile(key), text));
    }
    bool HasFile(const std::string& key) { return files().Exists(GroupFile(key)); }
    // Unpacks what is on disk, so that the cases compare JSON text and do not depend on the
    // compressed bytes.
    std::string FileJson(const std::string& key) { return zavod_data::Decompress(FileText(GroupFile(key))); }
};

// One row of the table. The lambdas get the fixture as an argument because the table is built
// before any fixture exists. The step returns a task instead of running at once, which lets the
// test clear the recorded calls between the preparation and the load.
struct Case {
    const char* name;
    std::function<void(LoadOrder&)> given;
    std::function<engine::Task<void>()> step;
    std::function<void(LoadOrder&)> then;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a row
// would appear as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const DateTime kNow = DateTime::FromParts(2026, 1, 1);  // the fixture's device clock

// Joins two loads into one task so that a single row can check both groups. The statistics load
// starts only when the stamps load has ended.
engine::Task<void> StampsThenStatistics() {
    co_await userData_ingame::Load_timeStamps();
    co_await userData_ingame::Load_player_stats();
}

// A row's position becomes its test name, so a row put in the middle renames those after it. Where
// several sources are filled, each holds a different value, and the value that arrives in memory
// tells which source was used.
const Case kCases[] = {
    {"a legacy value becomes the group, is queued and removed; the cloud is not read",
     [](LoadOrder& t) {
         // The legacy deck holds 1 and 2 while the cloud copy holds 9, so a load that preferred
         // the cloud would show at once.
         Value decks = Dict{{"unit", Value(IntDict{{0, Value(List{Value(1), Value(2)})}})}};
         prefs::Set_data("data_decks", "dic_string_dic_int_list_int", decks);
         t.PutCloud("decks", Packed(R"({"unit":{"0":[9]}})"));
     },
     userData_ingame::Load_player_decks,
     [](LoadOrder& t) {
         EXPECT_EQ(userData::data_decks.at("unit").at(0), (std::vector<int>{1, 2}));
         EXPECT_FALSE(t.storage.prefs().Has("data_decks"));
         EXPECT_EQ(userData_transfer::que(), Keys{"decks"});
         EXPECT_EQ(t.FileJson("decks"), R"({"unit":{"0":[1,2]}})");
         // No read at all is expected, which also means that the cloud is not asked for an
         // override of this group.
         EXPECT_TRUE(t.probe.Calls("Load").empty());
     }},
    {"an override is applied, emptied and queued; neither the file nor the copy is read",
     [](LoadOrder& t) {
         // Three sources compete here: the override says 9, the cloud copy 1 and the local file 2.
         t.PutCloud("quest_force", Packed(R"({"9":9})"));
         t.PutCloud("quest", Packed(R"({"1":1})"));
         t.LocalFile("quest", Packed(R"({"2":2})"));
     },
     userData_ingame::Load_quest,
     [](LoadOrder& t) {
         // The list is compared whole, so a read of the plain "quest" copy would fail the check as
         // a second entry.
         EXPECT_EQ(t.probe.Calls("Load"), (std::vector<std::string>{"Load quest_force"}));
         EXPECT_EQ(userData::data_quest, (Quests{{9, 9}}));
         EXPECT_EQ(t.Cloud("quest_force"), "");
         EXPECT_EQ(userData_transfer::que(), Keys{"quest"});
         // The local file held 2 before. It must now hold the override, or the next start would
         // bring the old value back from it.
         EXPECT_EQ(t.FileJson("quest"), R"({"9":9})");
     }},
    {"an override whose emptying failed is not applied over later progress",
     [](LoadOrder& t) {
         t.PutCloud("quest_force", Packed(R"({"9":9})"));
         // The next cloud save is the one that empties the override. Refusing it leaves the
         // override applied on the device but still present in the cloud, which the ASSERT below
         // confirms before the case goes on.
         t.backend().RefuseNext("Storage.Save", "50001");
         // This is the first start, run as part of the preparation. The step of this row is the
         // second start.
         t.Run(userData_ingame::Load_quest());
         ASSERT_EQ(t.Cloud("quest_force"), Packed(R"({"9":9})"));
         userData::data_quest[9] = 10;  // progress after the override
         t.Run(userData::Save_quest());
         // With memory empty, the value 10 can only come back from the local file, while the
         // override in the cloud still says 9.
         userData::data_quest.clear();  // the next start
     },
     userData_ingame::Load_quest,
     [](LoadOrder& t) {
         EXPECT_EQ(userData::data_quest, (Quests{{9, 10}}));
         EXPECT_EQ(t.Cloud("quest_force"), "") << "emptied at last";
     }},
    {"the local file wins over the cloud copy and is queued for the next pass",
     [](LoadOrder& t) {
         t.PutCloud("quest", Packed(R"({"1":1})"));
         t.LocalFile("quest", Packed(R"({"2":2})"));
     },
     userData_ingame::Load_quest,
     [](LoadOrder& t) {
         EXPECT_EQ(userData::data_quest, (Quests{{2, 2}}));
         // The cloud still holds the older value 1, so the file that won has to be sent up.
         EXPECT_EQ(userData_transfer::que(), Keys{"quest"});
         EXPECT_EQ(t.probe.Calls("Load"), (std::vector<std::string>{"Load quest_force"}));
     }},
    {"a local file without the prefix is read as the JSON itself",
     [](LoadOrder& t) { t.LocalFile("quest", R"({"4":4})"); }, userData_ingame::Load_quest,
     [](LoadOrder&) {
         EXPECT_EQ(userData::data_quest, (Quests{{4, 4}}));
     }},
    {"a damaged local file is left as it is until the player knows, and the cloud copy is taken",
     [](LoadOrder& t) {
         t.PutCloud("quest", Packed(R"({"1":1})"));
         // The five bars mark the text as packed, but what follows cannot be unpacked. The log is
         // cleared next so that the message found later comes from this load.
         t.LocalFile("quest", "|||||not packed");
         engine::ClearLog();
     },
     userData_ingame::Load_quest,
     [](LoadOrder& t) {
         EXPECT_EQ(userData::data_quest, (Quests{{1, 1}}));
         EXPECT_TRUE(engine::LogContains("LOAD QUE FAIL: quest"));
         EXPECT_EQ(t.FileText(t.GroupFile("quest")), "|||||not packed");
         ASSERT_EQ(userData_ingame::damaged.size(), 1u) << "noted for the player";
         // Recovered is true because the cloud copy could stand in for the file. The row with a
         // damaged cloud copy and no other source expects false.
         EXPECT_TRUE(userData_ingame::damaged[0].recovered);
         EXPECT_TRUE(userData_ingame::damaged[0].file);
         EXPECT_TRUE(userData_transfer::que().empty()) << "the damaged file is not the group's";
     }},
    {"the cloud copy is applied and nothing is queued",
     [](LoadOrder& t) { t.PutCloud("quest", Packed(R"({"1":1})")); }, userData_ingame::Load_quest,
     [](LoadOrder& t) {
         EXPECT_EQ(userData::data_quest, (Quests{{1, 1}}));
         EXPECT_TRUE(userData_transfer::que().empty());
         // Taking the cloud copy writes no local file either; device and cloud already agree, so
         // there is nothing to save or send.
         EXPECT_FALSE(t.HasFile("quest"));
     }},
    {"with no copy anywhere the stamps and statistics get their defaults, unqueued", [](LoadOrder&) {},
     StampsThenStatistics,
     [](LoadOrder& t) {
         EXPECT_EQ(userData::data_timeStamps,
                   (userData::TextRecord{{"last_attendance_time", kNow.ToString14()}}));
         EXPECT_EQ(userData::data_player_stats, userData_playerStats::Get_default());
         // Defaults stay in memory only. Queued, they would be sent to the cloud although the
         // player has done nothing yet.
         EXPECT_TRUE(userData_transfer::que().empty());
         EXPECT_FALSE(t.HasFile("time_stamps"));
     }},
    {"a failed read never yields defaults: tried again, then the internet-required message",
     [](LoadOrder& t) {
         // A marker in a group that loads after the one that fails. If the load went on past the
         // failure, this stamp would be replaced.
         userData::data_timeStamps = {{"kept", "20250101000000"}};
         // The fault is set for far more reads than the load makes, so every retry meets it too.
         t.backend().FaultNext("Storage.Load", "lost", 100);
     },
     userData_ingame::Load,
     [](LoadOrder& t) {
         EXPECT_EQ(userData::loadState, userData::LoadState::Failed);
         EXPECT_EQ(Dialog_system::selected_id, 2);
         EXPECT_TRUE(WithoutRequestCount(userData::data_player_stats).empty()) << "no defaults";
         EXPECT_EQ(userData::data_timeStamps.size(), 1u) << "later groups are not touched";
         // The total number of reads equals the tries for one group, so no second group was asked
         // for after the first gave up.
         EXPECT_EQ(t.probe.Calls("Load").size(), size_t(userData_ingame::kLoadTries));
         EXPECT_TRUE(userData_transfer::que().empty());
         // Whatever still runs after the stop writes and sends nothing.
         userData::data_quest = {{1, 1}};
         // Memory does not hold the save that could not be read. Writing it out now would put this
         // nearly empty state over the player's real progress, so file, queue and cloud must all
         // stay untouched.
         t.Run(userData::Save_quest());
         t.Run(userData::Save_backup());
         t.Run(userData_transfer::UploadPass());
         EXPECT_FALSE(t.HasFile("quest"));
         EXPECT_TRUE(userData_transfer::que().empty());
         EXPECT_TRUE(t.probe.Calls("Save").empty());
     }},
    {"a damaged cloud copy is kept aside in the cloud, beside an earlier one, before the group starts anew",
     [](LoadOrder& t) {
         // An earlier damaged copy already has the plain name, so the new one has to take the name
         // ending in 1. Using the plain name again would destroy the first copy.
         t.PutCloud("time_stamps_damaged", "|||||met at an earlier start");
         t.PutCloud("time_stamps", "|||||damaged");
     },
     userData_ingame::Load_timeStamps,
     [](LoadOrder& t) {
         EXPECT_EQ(userData::data_timeStamps,
                   (userData::TextRecord{{"last_attendance_time", kNow.ToString14()}}));
         EXPECT_EQ(t.Cloud("time_stamps_damaged"), "|||||met at an earlier start") << "not written over";
         EXPECT_EQ(t.Cloud("time_stamps_damaged1"), "|||||damaged") << "kept for support";
         // Message 2 is the one a failed read brings up. Here the read succeeded and only its
         // content was unusable.
         EXPECT_NE(Dialog_system::selected_id, 2) << "a damaged copy is no network failure";
         ASSERT_EQ(userData_ingame::damaged.size(), 1u);
         EXPECT_FALSE(userData_ingame::damaged[0].recovered);
         EXPECT_TRUE(userData_ingame::damaged[0].cloud);
         EXPECT_EQ(t.Cloud("time_stamps"), "|||||damaged") << "nothing goes over the copy yet";
         // A queued group would be uploaded on a later pass, and the defaults would then replace
         // the damaged copy in its original place.
         EXPECT_TRUE(userData_transfer::que().empty());
     }},
    {"a damaged override is passed over for the local file",
     [](LoadOrder& t) {
         // There is no plain cloud copy in this row, so the value 2 can only come from the file.
         t.PutCloud("quest_force", "|||||damaged");
         t.LocalFile("quest", Packed(R"({"2":2})"));
     },
     userData_ingame::Load_quest,
     [](LoadOrder&) {
         EXPECT_EQ(userData::data_quest, (Quests{{2, 2}}));
     }},
    {"legacy balances are added on the backend, and removed once it accepted them",
     [](LoadOrder& t) {
         prefs::Set_data("data_resources", "dic_string_int",
                         Value(Dict{{"gem", Value(5)}, {"diamond", Value(2)}}));
         // The backend holds 2 gems before the load. Adding the legacy 5 gives 7, whereas setting
         // the balance would give 5.
         t.Run(zavod_resource::IncreaseResource("gem", 2));
     },
     userData_ingame::Load_resources,
     [](LoadOrder& t) {
         const std::string id = zavod::openId();
         EXPECT_EQ(t.backend().Balance(id, "GE"), 7) << "added to what the backend held";
         EXPECT_EQ(t.backend().Balance(id, "DI"), 2);
         EXPECT_FALSE(t.storage.prefs().Has("data_resources"));
         // Memory takes the legacy amounts as they were, 5 and 2, and not the backend's new sum of
         // 7.
         EXPECT_EQ(userData::data_resources, (userData::IntRecord{{"gem", 5}, {"diamond", 2}}));
     }},
    {"legacy balances the backend refused stay on the device for the next start",
     [](LoadOrder& t) {
         prefs::Set_data("data_resources", "dic_string_int", Value(Dict{{"gem", Value(5)}}));
         // The legacy value is the only record of these 5 gems until the backend accepts them.
         // Removing it before the answer would lose them, so after a refusal it has to be there
         // for another try.
         t.backend().RefuseNext("Currency.Charge", "50001");
     },
     userData_ingame::Load_resources,
     [](LoadOrder& t) {
         EXPECT_EQ(t.backend().Balance(zavod::openId(), "GE"), 0);
         EXPECT_TRUE(t.storage.prefs().Has("data_resources"));
     }},
};

TEST_F(LoadOrder, ANewPlayerGetsExactlyTheStartingContentAndNothingIsWrittenOrQueued) {
    ASSERT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
    Run(userData::Load(), 1200);
    ASSERT_EQ(userData::loadState, userData::LoadState::Loaded);
    EXPECT_EQ(WithoutRequestCount(userData::data_player_stats), userData_playerStats::Get_default());
    // Comparing with Get_default alone would pass whatever it returned. The literal count makes a
    // change to the key set fail here, so it has to be adjusted together with the defaults.
    EXPECT_EQ(WithoutRequestCount(userData::data_player_stats).size(), 30u);
    for (const char* kind : {"unit", "artifact", "totem"})
        EXPECT_EQ(userData::data_decks.at(kind).size(), 3u) << kind;
    EXPECT_EQ(userData::data_decks.at("unit").at(2), (std::vector<int>{10, 0, 6, 7, 8}));
    // Collected into a vector so that the order of the categories is checked as well as their
    // names.
    std::vector<std::string> categories;
    for (const auto& [category, items] : userData::data_myItems) categories.push_back(category);
    EXPECT_EQ(categories, (std::vector<std::string>{"unit", "lifetower"}));
    EXPECT_EQ(userData::data_myItems.at("unit").size(), 5u);
    EXPECT_EQ(userData::data_myItems.at("lifetower").size(), 1u);
    EXPECT_EQ(userData::data_timeStamps.size(), 1u);
    EXPECT_TRUE(userData::data_timeStamps.contains("last_attendance_time"));
    // Each known research key must be present, and the loop below then expects level 0 for it.
    EXPECT_EQ(userData::data_enhance.size(), json_enhance::ids_byKey.size());
    for (const auto& [key, level] : userData::data_enhance) EXPECT_EQ(level, 0) << key;
    EXPECT_TRUE(userData::data_quest.empty());
    EXPECT_TRUE(userData::completed_tutorial_topics.empty());
    EXPECT_TRUE(userData_transfer::que().empty());
    for (const auto& key : userData::saveKeys) EXPECT_FALSE(HasFile(key)) << key;
}

TEST_F(LoadOrder, AFailedLocalWriteShowsTheSaveErrorAndKeepsTheGroupQueued) {
    // The group is written to a temporary path first. A folder of that name makes the write fail
    // on the writer thread.
    ASSERT_TRUE(files().CreateFolder(userData_transfer::GetPath_saveFile_temp("quest")));  // blocks the write
    userData::data_quest = {{1, 1}};
    engine::ClearLog();
    // Detached, because the failure is expected to arrive after this call has returned.
    userData::Save_quest().Detach();
    // The writer thread fails later; its failure reaches the main thread on a coming frame. Wait
    // for the writer on the wall clock, not by running frames: on a loaded machine those frames
    // would reach the upload pass, which then sends the group and empties the queue.
    files().Flush();
    // The loop stops at the first frame that shows the error and runs five at most, to stay clear
    // of the upload pass.
    for (int i = 0; i < 5 && !engine::LogContains("FILE IO EXCEPTION : "); ++i) runtime.Frame();
    EXPECT_TRUE(engine::LogContains("FILE IO EXCEPTION : "));
    EXPECT_EQ(Dialog_system::selected_id, 172);
    EXPECT_FALSE(HasFile("quest"));
    // The local write failed, but the group stays queued and in memory, so the progress can still
    // reach the cloud.
    EXPECT_EQ(userData_transfer::que(), Keys{"quest"});
    EXPECT_EQ(userData::data_quest, (Quests{{1, 1}}));
    // The flag must be lowered on the failure path as well as after a successful write.
    EXPECT_FALSE(userData_transfer::isLocalSaving);
}

TEST_F(LoadOrder, AReloadKeepsTheDeviceSettingsTheLogAndTheSignInRecord) {
    ASSERT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
    userData::data_sys = {{"language", "en"}};
    userData::data_log = {"2501160905*1"};
    userData::info_account = {{"LOGIN_TYPE", "guest"}};
    // Set in memory only, so no local file competes with the cloud copy and the reload has to
    // bring 2.
    userData::data_quest = {{1, 1}};
    userData::data_acquiredItems["unit"] = Dict{{"0", Value(1)}};
    PutCloud("quest", Packed(R"({"2":2})"));
    Run(userData::Reload(), 1200);
    EXPECT_EQ(userData::data_quest, (Quests{{2, 2}}));
    // Acquired items belong to the account that was left, so they are emptied, unlike the
    // settings, the log and the sign-in record checked below.
    EXPECT_TRUE(userData::data_acquiredItems.empty());
    // The migrations that follow a reload only add the device settings they miss.
    EXPECT_EQ(userData::data_sys.at("language"), "en");
    EXPECT_EQ(userData::data_log, (std::vector<std::string>{"2501160905*1"}));
    EXPECT_EQ(userData::info_account, (userData::TextRecord{{"LOGIN_TYPE", "guest"}}));
}

TEST_F(LoadOrder, AReloadBringsTheOtherAccountsDataUpToDate) {
    ASSERT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
    // An older save of the account signed in to: its life-tower defaults are missing.
    PutCloud("player_stats", Packed(R"({"level_id":3})"));
    Run(userData::Reload(), 1200);
    for (int i = 0; i < 120; ++i) runtime.Frame();  // the migrations that wait go on
    // The key the old save did have keeps its value; the migrations only fill in what is missing
    // around it.
    EXPECT_EQ(userData::data_player_stats.at("level_id"), 3);
    EXPECT_EQ(userData::data_player_stats.at("SELECTED_LIFETOWER_ID"), 100);
    // An empty slot holds -1. The slots run from 0 to 5, so this is the last one to be filled in.
    EXPECT_EQ(userData::data_player_stats.at("LIFE_TOWER_SLOT_5"), -1);
}

// A class of its own adds the parameter, so the TEST_F cases above keep the plain fixture and run
// once each.
class LoadOrderCase : public LoadOrder, public ::testing::WithParamInterface<Case> {};

// One case per process: each starts from a new device and a new account.
TEST_P(LoadOrderCase, TakesEachSourceInItsTurn) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.name);
    c.given(*this);
    if (HasFatalFailure()) return;
    // Drops the calls made while preparing, such as the whole first start in the row with the
    // failed emptying, so that the checks see the step's calls alone.
    probe.calls.clear();
    Run(c.step(), 1200);
    c.then(*this);
}

// The index is used because the row names contain spaces and punctuation, which GoogleTest does
// not accept in test names.
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    return "case" + std::to_string(param.index);
}

INSTANTIATE_TEST_SUITE_P(Sources, LoadOrderCase, ::testing::ValuesIn(kCases), CaseName);

}  // namespace

// The queued save calls: the group file written at once, the queue entry made once, and
// nothing at all in test mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PersistFixture.h"
#include "core/cheat_flags.h"
#include "core/compressor.h"
#include "playerdata/userData.h"
#include "playerdata/userData_transfer.h"
#include "playerdata/zavod_data.h"

namespace {

using namespace qm;
using persisttest::PersistTest;

// Pairs a group's key with the call that saves it. The key also leads to the group's file and to
// its expected content.
struct SaveCase {
    const char* key;
    std::function<engine::Task<void>()> save;
};

// The order matters: the queue is later compared with userData::saveKeys, and entries join it in
// the order of these calls. A new save key needs its row at the same position.
const SaveCase kSaveCalls[] = {
    {"player_stats", userData::Save_player_stats}, {"tutorial_complete", userData::Save_tutorial},
    {"enhance", userData::Save_enhance},           {"decks", userData::Save_deck},
    {"my_items", userData::Save_myItems},          {"my_items_temp", userData::Save_myItems_temp},
    {"time_stamps", userData::Save_timeStamps},    {"quest", userData::Save_quest},
};

TEST_F(PersistTest, SavingAGroupTwiceWritesItsFileAndQueuesItOnce) {
    SignIn();
    userData::data_player_stats = {{"level_id", 3}, {"exp", 120}, {"COUNT_BATTLE", 7}};
    userData::data_myItems["unit"][0] = Dict{{"id", Value(0)}, {"hp", Value(120.0f)}};
    for (const auto& c : kSaveCalls) {
        SCOPED_TRACE(c.key);
        // The task is kept to ask whether it is done before a single frame has run; a save that
        // waited for a later frame would fail here.
        auto first = c.save();
        ASSERT_TRUE(first.IsDone()) << "a save call completes before it returns";
        // The second save finds the group already queued and must not add it again; the queue
        // comparison after the loop would show a duplicate.
        c.save().Detach();
        const std::string text = FileText(GroupFile(c.key));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test for the five bars.
        ASSERT_EQ(text.rfind("|||||", 0), 0u) << text;
        EXPECT_EQ(zavod_data::Decompress(text), zavod_data::getSaveData(c.key));
        // Once the save has returned, no temporary file may be left beside the group file.
        EXPECT_FALSE(files().Exists(userData_transfer::GetPath_saveFile_temp(c.key)));
    }
    std::deque<std::string> expected(userData::saveKeys.begin(), userData::saveKeys.end());
    EXPECT_EQ(userData_transfer::que(), expected);
    EXPECT_TRUE(probe.calls.empty()) << "a save sends nothing by itself";
    // Shows the stored key names: level_id and exp are shortened to LI and EX, while COUNT_BATTLE
    // is written in full.
    EXPECT_EQ(zavod_data::Decompress(FileText(GroupFile("player_stats"))),
              R"({"LI":3,"EX":120,"COUNT_BATTLE":7})");
}

TEST_F(PersistTest, TestModeWritesNoFileAndQueuesNothing) {
    SignIn();
    // Set after signing in, so that the missing files and queue entries are due to this flag and
    // not to a missing account.
    cheat_flags::isCheat = true;
    for (const auto& c : kSaveCalls) c.save().Detach();
    Run(userData::Save_backup());
    Run(userData::Save_log());
    for (const auto& c : kSaveCalls) EXPECT_FALSE(files().Exists(GroupFile(c.key))) << c.key;
    EXPECT_TRUE(userData_transfer::que().empty());
    EXPECT_TRUE(probe.calls.empty());
}

TEST_F(PersistTest, BackupAndLogGoStraightToTheCloudAsPrivateValues) {
    SignIn();
    userData::data_log = {"2501160905*1"};
    Run(userData::Save_backup());
    Run(userData::Save_log());
    // Both calls reach the service directly and in order, which is why the queue is still empty at
    // the end.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Save backup", "Save log"}));
    for (const char* key : {"backup", "log"})
        EXPECT_TRUE(probe.sentValues[key].second) << key << " is private";
    EXPECT_EQ(zavod_data::Decompress(Cloud("log")), R"(["2501160905*1"])");
    const std::string backup = zavod_data::Decompress(Cloud("backup"));
    // Just the head of the backup is compared: ten names joined by #, then @ and the start of the
    // data.
    EXPECT_EQ(backup.rfind(R"("BP#BD#BE#BM#BT#BA#BQ#BS#BL#tutorial_complete@{)", 0), 0u) << backup;
    EXPECT_TRUE(userData_transfer::que().empty());
}

}  // namespace

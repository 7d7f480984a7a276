// The upload pass: one group at a time from the queue, the group file deleted once its group
// arrived (kept when the group was saved again meanwhile), failed groups retried by the next
// pass, and the pass started every 120 s of real time by the trusted clock's repeating task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PersistFixture.h"
#include "accounts/zavod_rank_table.h"
#include "core/cheat_flags.h"
#include "core/states.h"
#include "core/time.h"
#include "playerdata/userData.h"
#include "playerdata/userData_transfer.h"
#include "playerdata/zavod_data.h"

namespace {

using namespace qm;
using persisttest::PersistTest;
using Strings = std::vector<std::string>;

// Signs in and fills two groups before each test. The tests save groups to queue them, run passes,
// and compare the probe's call log, the group files and the stored values.
class UploadPass : public PersistTest {
  protected:
    void SetUp() override {
        SignIn();
        userData::data_quest = {{1, 5}, {2, -1}};
        // The item has text keys and a text value that are shortened on the way out, beside ones
        // that stay as they are, and a fraction to carry through.
        userData::data_myItems["part"][7] =
            Dict{{"id", Value(3)}, {"type", Value("part")}, {"stat_type", Value("atk")}, {"hp", Value(1.5f)}};
    }
    // Whether the file is still there shows if the pass took its group as delivered.
    bool HasFile(const std::string& key) { return files().Exists(GroupFile(key)); }
};

TEST_F(UploadPass, TheRepeatingTaskUploadsTheQueueAt120SecondsAndDeletesTheFiles) {
    // The returned handle is kept in a local so that it lasts as long as the test.
    auto pass = states::time->RunScheduledTask([] { userData_transfer::Upload(); }, 120.0);
    RunFor(60);
    // Saving the same group twice must leave one queue entry, or the log below would show my_items
    // two times.
    userData::Save_myItems().Detach();
    userData::Save_myItems().Detach();
    userData::Save_quest().Detach();
    // Stops at 119.5 s, half a second before the task is due.
    RunFor(59.5);
    EXPECT_TRUE(probe.calls.empty()) << "nothing goes before the pass";
    // Steps frame by frame and stops at the first call, so the log is read before the second group
    // can follow.
    for (int i = 0; i < 120 && probe.calls.empty(); ++i) runtime.Frame();
    EXPECT_EQ(probe.Calls("Save"), (Strings{"Save my_items"})) << "one group at a time";
    RunFor(1.0);
    EXPECT_EQ(probe.Calls("Save"), (Strings{"Save my_items", "Save quest"})) << "saved twice, sent once";
    EXPECT_FALSE(HasFile("my_items"));
    EXPECT_FALSE(HasFile("quest"));
    EXPECT_TRUE(userData_transfer::que().empty());
    // Stored under the item codes, private to the account, and readable back.
    const auto& [value, isPrivate] = probe.sentValues["my_items"];
    EXPECT_TRUE(isPrivate);
    // "type", "stat_type" and "hp" become TY, ST and HP and the value "atk" becomes AT, while "id"
    // and "part" have no shorter form here. The integer key 7 turns into a JSON text key.
    EXPECT_EQ(zavod_data::Decompress(value), R"({"part":{"7":{"id":3,"TY":"part","ST":"AT","HP":1.5}}})");
    EXPECT_EQ(Cloud("my_items"), value);
    // The next pass finds the queue empty and sends nothing.
    probe.calls.clear();
    RunFor(120);
    EXPECT_TRUE(probe.calls.empty());
}

TEST_F(UploadPass, AFailedUploadKeepsItsFileAndGoesAgainWithTheNextPass) {
    userData::Save_quest().Detach();
    userData::Save_myItems().Detach();
    // Refuses one save only. quest was queued first, so it is the one hit and my_items goes
    // through.
    backend().RefuseNext("Storage.Save", "50001");
    auto pass = userData_transfer::UploadPass();
    RunFor(1);
    EXPECT_EQ(probe.Calls("Save"), (Strings{"Save quest", "Save my_items"}));
    EXPECT_TRUE(HasFile("quest")) << "refused: the file stays";
    EXPECT_FALSE(HasFile("my_items"));
    // A refused group waits in que_time instead of going back to que, which keeps the running pass
    // from picking it up again; it moves to que when the pass ends.
    EXPECT_EQ(userData_transfer::que_time(), std::deque<std::string>{"quest"});
    EXPECT_TRUE(userData_transfer::isUploading) << "the pass holds through its pause";
    // isUploading is still set, so this call must neither send nor disturb the waiting group.
    userData_transfer::Upload();  // a second pass meanwhile ends at once
    RunFor(5);
    EXPECT_TRUE(pass.IsDone());
    EXPECT_FALSE(userData_transfer::isUploading);
    EXPECT_EQ(userData_transfer::que(), std::deque<std::string>{"quest"});
    EXPECT_TRUE(userData_transfer::que_time().empty());
    EXPECT_EQ(probe.Calls("Save").size(), 2u) << "not sent again within the same pass";

    // The refusal was used up by the first pass, so this one delivers.
    Run(userData_transfer::UploadPass());
    EXPECT_EQ(probe.Calls("Save").back(), "Save quest");
    EXPECT_FALSE(HasFile("quest"));
    EXPECT_EQ(zavod_data::Decompress(Cloud("quest")), R"({"1":5,"2":-1})");
}

TEST_F(UploadPass, AGroupSavedAgainDuringItsUploadKeepsItsNewerFileAndGoesAgain) {
    userData::Save_quest().Detach();
    // The request still goes out, but its answer is held back, which leaves time to save the group
    // while its upload is under way.
    svc.plugin().delivery().Hold();
    auto pass = userData_transfer::UploadPass();
    runtime.Frame();
    ASSERT_EQ(probe.Calls("Save"), (Strings{"Save quest"}));
    // The new entry is what tells the second upload from the first in the final value.
    userData::data_quest[3] = 1;
    userData::Save_quest().Detach();
    svc.plugin().delivery().Release();
    // The first answer: accepted, but the newer file stays for the second send.
    for (int i = 0; i < 60 && probe.Calls("Save").size() < 2; ++i) runtime.Frame();
    ASSERT_EQ(probe.Calls("Save"), (Strings{"Save quest", "Save quest"}));
    EXPECT_TRUE(HasFile("quest"));
    RunFor(1);
    EXPECT_FALSE(HasFile("quest")) << "deleted once the second upload arrived";
    EXPECT_EQ(zavod_data::Decompress(Cloud("quest")), R"({"1":5,"2":-1,"3":1})");
}

TEST_F(UploadPass, TheStatisticsUploadIsFollowedByTheSixCounterPostsInOrder) {
    const char* boards[] = {"sink_gem",       "sink_diamond", "COUNT_WATCH_AD",
                            "COUNT_PURCHASE", "COUNT_BATTLE", "count_openbox"};
    int score = 1;
    // Gives the six counters the different values 1 to 6, in the order the posts are expected.
    for (const char* board : boards) userData::data_player_stats[board] = score++;
    userData::Save_player_stats().Detach();
    userData::Save_quest().Detach();
    backend().RefuseNext("Storage.Save", "50001");  // the posts follow a refused upload too
    Run(userData_transfer::UploadPass());
    // The whole log is compared, not just the saves, to prove that the posts come between the two
    // groups. Each post is logged under the code of its board.
    Strings expected = {"Save player_stats"};
    for (const char* board : boards) expected.push_back("Record " + zavod_rank_table::codes().at(board));
    expected.push_back("Save quest");
    EXPECT_EQ(probe.calls, expected);
    // Only the refused save is queued again; quest was delivered and is gone.
    EXPECT_EQ(userData_transfer::que(), std::deque<std::string>{"player_stats"});
}

TEST_F(UploadPass, TestModeSendsNothingAndKeepsTheGroupsCircling) {
    userData::Save_quest().Detach();
    // Set after the save, so the group is queued normally and only the pass sees test mode.
    cheat_flags::isCheat = true;
    Run(userData_transfer::UploadPass());
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_TRUE(HasFile("quest"));
    // The group returns to the queue with its file kept, so a later pass would find both.
    EXPECT_EQ(userData_transfer::que(), std::deque<std::string>{"quest"});
}

}  // namespace

/*
 * Runs the leaderboard requests against the local backend and compares the text lines the spy
 * notes for them. Two pieces of static state decide whether a request goes out: postedScores, the
 * last accepted score of a board, which holds back posts that are not higher, and isProcessTotal,
 * which is up while a top list is being read and turns other reads away. The tests therefore check
 * both what was sent and what state is left, since a stale score or a flag left up would silently
 * swallow later calls.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounts/RankFixture.h"
#include "accounts/zavod_rank.h"
#include "accounts/zavod_rank_table.h"
#include "playerdata/userData.h"

namespace {

using namespace qm;

class RankRequestsTest : public qmtest::RankFixture {};

TEST_F(RankRequestsTest, PostCacheSendsOnlyAScoreAboveTheLastOneStored) {
    struct Step {
        const char* key;
        int score;
        bool refused;  // the backend refuses this post
        bool sent;
    };
    // For map_general 7 is sent and stored, 7 and 5 are not above it, 8 is, and 0 and -3 are held
    // back. For map_tiny the refused 7 is sent but not stored, so the same 7 goes out once more
    // and is held back after that.
    const std::vector<Step> steps = {
        {"map_general", 7, false, true}, {"map_general", 7, false, false}, {"map_general", 5, false, false},
        {"map_general", 8, false, true}, {"map_general", 0, false, false}, {"map_general", -3, false, false},
        {"map_tiny", 7, true, true},     {"map_tiny", 7, false, true},     {"map_tiny", 7, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " " + std::to_string(s.score));
        if (s.refused) backend().RefuseNext("Leaderboard.Record", "50001");
        const size_t before = spy.Of("Record").size();
        const int calls = zavod::CallCount();
        Run(zavod_rank::Post(s.key, s.score, ""));
        EXPECT_EQ(spy.Of("Record").size(), before + (s.sent ? 1 : 0));
        EXPECT_EQ(zavod::CallCount(), calls + (s.sent ? 1 : 0)) << "a skipped post counts no request";
    }
    EXPECT_EQ(spy.Of("Record").front(), "Record T_MAP_GENERAL alice 7 []");
    EXPECT_EQ(zavod_rank::postedScores.at("map_general"), 8);
    EXPECT_EQ(zavod_rank::postedScores.at("map_tiny"), 7);
}

TEST_F(RankRequestsTest, TwoPostsOfOneBoardStartedTogetherAreBothSent) {
    // The stored score is compared when a post starts and replaced when its answer arrives.
    // Neither post has an answer yet when the other starts, so 4 is not held back by 9, and the 4
    // then overwrites it.
    auto first = zavod_rank::Post("map_general", 9, "");
    auto second = zavod_rank::Post("map_general", 4, "");
    Run(std::move(first));
    Run(std::move(second));
    EXPECT_EQ(spy.Of("Record").size(), 2u);
    EXPECT_EQ(zavod_rank::postedScores.at("map_general"), 4) << "the answer that arrived last wins";
}

TEST_F(RankRequestsTest, RemovalWalksEveryBoardOfTheFlavourInTableOrder) {
    struct Case {
        bool isLive;
        const char* applicationId;
        char prefix;
        size_t boards;
    };
    // The order is the order of the removal walk. A flavour with 11 boards uses the first 11 keys,
    // up to COUNT_WATCH_AD, and the source_ boards come in with the 16 of the live one.
    const std::vector<std::string> keys = {
        "zavod_call",  "COUNT_PURCHASE", "COUNT_BATTLE", "sink_gem",       "sink_diamond",   "count_openbox",
        "map_general", "map_tiny",       "map_boss",     "map_infinite",   "COUNT_WATCH_AD", "source_diamond",
        "source_gem",  "source_box",     "source_item",  "source_material"};
    for (const Case& c :
         {Case{true, "com.quillmarch.game", 'L', 16}, Case{false, "com.quillmarch.game", 'T', 11},
          Case{true, "com.tessaly.quillmarch", 'P', 11}}) {
        SCOPED_TRACE(std::string(1, c.prefix));
        SetFlavour(c.isLive, c.applicationId);
        spy.sent.clear();
        // The refusal meets the first delete of the walk, zavod_call; the full list expected below
        // shows that the others still follow.
        backend().RefuseNext("Leaderboard.Delete", "50001");  // a failed delete does not stop the walk
        Run(zavod_rank::RemoveRecords("alice"));
        std::vector<std::string> expected;
        // The codes are looked up after SetFlavour, so they are those of the flavour under test.
        for (size_t i = 0; i < c.boards; ++i)
            expected.push_back("Delete " + zavod_rank_table::codes().at(keys[i]) + " alice");
        EXPECT_EQ(spy.Of("Delete"), expected);
        // "Delete " is seven characters long, so index 7 is the first letter of the board code.
        for (auto& d : spy.Of("Delete")) EXPECT_EQ(d[7], c.prefix) << d;
    }
}

TEST_F(RankRequestsTest, RemovalAndAnotherAccountEachStartTheCacheAfresh) {
    Run(zavod_rank::Post("map_general", 7, ""));
    Run(zavod_rank::Post("map_boss", 3, ""));
    backend().RefuseNext("Leaderboard.Delete", "50001");  // zavod_call stays; nothing was cached for it
    Run(zavod_rank::RemoveRecords("alice"));
    Run(zavod_rank::Post("map_general", 7, ""));
    EXPECT_EQ(spy.Of("Record").size(), 3u) << "the removed board takes the same score again";

    SignInOtherAccount("bob@example.test", "bob");
    // The last score stored for map_general is alice's 7. Without a fresh cache for the new
    // account, bob's equal 7 would be held back and the list below would end one entry earlier.
    Run(zavod_rank::Post("map_general", 7, ""));
    Run(zavod_rank::Post("map_boss", 3, ""));
    EXPECT_EQ(spy.Of("Record"),
              (std::vector<std::string>{"Record T_MAP_GENERAL alice 7 []", "Record T_MAP_BOSS alice 3 []",
                                        "Record T_MAP_GENERAL alice 7 []", "Record T_MAP_GENERAL bob 7 []",
                                        "Record T_MAP_BOSS bob 3 []"}));
}

TEST_F(RankRequestsTest, ReadsTheTopListAndTheOwnRecord) {
    Run(zavod_rank::Post("map_general", 7, ""));
    SignInOtherAccount("bob@example.test", "bob");
    Run(zavod_rank::Post("map_general", 12, ""));

    leaderboard_top top = Run(zavod_rank::GetRank_total("map_general", 20));
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top.begin()->first, 1);
    // Numbers arrive as text. A row of the top list carries no Rank because the rank is its key in
    // the map, while the own record read further down has it as a field.
    EXPECT_EQ(
        top.at(1),
        (leaderboard_row{{"RotationCount", "0"}, {"RecordId", "bob"}, {"Score", "12"}, {"ExtraData", ""}}));
    EXPECT_EQ(top.at(2).at("RecordId"), "alice");
    EXPECT_EQ(spy.Of("Range"), (std::vector<std::string>{"Range T_MAP_GENERAL 0 20"}));

    leaderboard_row own = Run(zavod_rank::GetRank_personal("map_general"));
    EXPECT_EQ(
        own,
        (leaderboard_row{
            {"Rank", "1"}, {"RotationCount", "0"}, {"RecordId", "bob"}, {"Score", "12"}, {"ExtraData", ""}}));
    EXPECT_TRUE(Run(zavod_rank::GetRank_personal("map_tiny")).empty()) << "no record there yet";
}

TEST_F(RankRequestsTest, ATopListReadInFlightTurnsOtherReadsAwayAtOnce) {
    // The flag goes up before the first wait, so reads started now finish at once with an empty
    // result and no request. A caller cannot tell that from a board without records.
    auto first = zavod_rank::GetRank_total("map_general", 20);
    auto second = zavod_rank::GetRank_total("map_tiny", 20);
    auto own = zavod_rank::GetRank_personal("map_general");
    ASSERT_TRUE(second.IsDone());
    ASSERT_TRUE(own.IsDone());
    EXPECT_TRUE(second.Result().empty());
    EXPECT_TRUE(own.Result().empty());
    EXPECT_EQ(spy.sent, (std::vector<std::string>{"Range T_MAP_GENERAL 0 20"}));
    Run(std::move(first));
    EXPECT_FALSE(zavod_rank::isProcessTotal);
}

TEST_F(RankRequestsTest, AnUnreadableOrFailedTopListIsEmptyAndTheNextReadIsSent) {
    // Puts one record on the board, so that the rewrites have an Items[0] to copy or change.
    Run(zavod_rank::Post("map_general", 7, ""));
    struct Case {
        const char* name;
        std::function<void(services::Answer&)> rewrite;
    };
    const std::vector<Case> cases = {
        {"two records of one rank",
         [](services::Answer& a) { a.values["Items"].push_back(a.values["Items"][0]); }},
        {"a score as text", [](services::Answer& a) { a.values["Items"][0]["Score"] = "7"; }},
        {"refused", [](services::Answer& a) { a = services::Answer::Refused("50001"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook changes the answer on its way to the client and leaves the backend's record
        // alone, which is why the plain read at the end of the round finds one row again.
        spy.rewrite = [&](const std::string& call, services::Answer& a) {
            if (call == "Range") c.rewrite(a);
        };
        // One bad record empties the whole list instead of being left out. Two records of one rank
        // would also claim the same key of the map.
        EXPECT_TRUE(Run(zavod_rank::GetRank_total("map_general", 20)).empty());
        EXPECT_FALSE(zavod_rank::isProcessTotal);
        spy.rewrite = nullptr;
        EXPECT_EQ(Run(zavod_rank::GetRank_total("map_general", 20)).size(), 1u);
    }
}

TEST_F(RankRequestsTest, AnUnknownBoardFailsTheStepBeforeAnythingIsSent) {
    const int calls = zavod::CallCount();
    Run(zavod_rank::Post("map_nowhere", 0, ""));  // skipped before the lookup
    // The failed lookup does not throw out of the call: the error is kept in the finished task and
    // surfaces at RethrowIfError.
    auto post = zavod_rank::Post("map_nowhere", 5, "");
    auto read = zavod_rank::GetRank_total("map_nowhere", 20);
    ASSERT_TRUE(post.IsDone() && read.IsDone());
    EXPECT_THROW(post.RethrowIfError(), std::out_of_range);
    EXPECT_THROW(read.RethrowIfError(), std::out_of_range);
    EXPECT_EQ(zavod::CallCount(), calls);
    EXPECT_TRUE(spy.sent.empty());
    // The read failed after it was asked for, yet the flag is down; left up, it would turn later
    // reads away.
    EXPECT_FALSE(zavod_rank::isProcessTotal);
}

TEST_F(RankRequestsTest, CounterPostsSendThePlayerStatisticsInOrder) {
    // The statistics are not all spelled like their boards: SINK_GEM feeds sink_gem and
    // COUNT_OPENBOX feeds count_openbox. COUNT_PURCHASE is 0, so six calls give five records.
    userData::data_player_stats = {{"SINK_GEM", 30},      {"sink_diamond", 4}, {"COUNT_WATCH_AD", 2},
                                   {"COUNT_PURCHASE", 0}, {"COUNT_BATTLE", 9}, {"COUNT_OPENBOX", 3}};
    Run(zavod_rank::Post_sink_gem());
    Run(zavod_rank::Post_sink_diamond());
    Run(zavod_rank::Post_watch_ad());
    Run(zavod_rank::Post_purchase());
    Run(zavod_rank::Post_battle());
    Run(zavod_rank::Post_openbox());
    EXPECT_EQ(spy.Of("Record"), (std::vector<std::string>{
                                    "Record T_SINK_GEM alice 30 []", "Record T_SINK_DIAMOND alice 4 []",
                                    "Record T_COUNT_WATCH_AD alice 2 []", "Record T_COUNT_BATTLE alice 9 []",
                                    "Record T_COUNT_OPENBOX alice 3 []"}));
}

}  // namespace

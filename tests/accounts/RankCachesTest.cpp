/*
 * Checks when the leaderboard copies are fetched, kept and fetched again, by counting the requests
 * that the fixture's spy notes. Load takes a stored copy when one can stand and fetches otherwise,
 * while SyncData goes to the backend and stamps rank_last_retrieve, from which isRefreshDue
 * measures the cool-down. The maps in memory, the stored preference, the stamps and the device
 * clock are shared state, so the tests clear parts of them to tell where an answer came from.
 */
#include <string>
#include <vector>

#include "accounts/Rank.h"
#include "accounts/RankFixture.h"
#include "accounts/Rank_personal.h"
#include "accounts/Rank_total.h"
#include "accounts/zavod_rank.h"
#include "core/prefs.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "engine/Scene.h"
#include "playerdata/userData.h"

namespace {

using namespace qm;

class RankCachesTest : public qmtest::RankFixture {
  protected:
    RankCachesTest() {
        states::time = &engine::CreateObject("_system").AddComponent<qm::time>();
        // The four map_ entries match the four boards the tests count. On a repost map_general
        // goes from 2 to 3 and map_boss from 0 to 1, map_infinite goes out as 754, and map_tiny at
        // -1 gives no post.
        userData::data_player_stats = {{"map_general", 2}, {"map_infinite", 754}, {"map_tiny", -1},
                                       {"map_boss", 0},    {"SINK_GEM", 30},      {"COUNT_BATTLE", 5}};
    }
    ~RankCachesTest() override { states::time = nullptr; }

    void LoadBoth() {
        Run(Rank_total::Load());
        Run(Rank_personal::Load());
    }
    bool Due() { return Run(Rank::isRefreshDue()); }
};

TEST_F(RankCachesTest, AFreshInstallFetchesTwiceThenNothingUntilTheCoolDownIsOver) {
    LoadBoth();
    EXPECT_EQ(spy.Of("Range").size(), 4u);
    EXPECT_EQ(spy.Of("Show").size(), 4u);
    EXPECT_EQ(spy.Of("Record"), (std::vector<std::string>{"Record T_MAP_GENERAL alice 3 []"}));
    EXPECT_FALSE(userData::data_timeStamps.contains("rank_last_retrieve")) << "a first fetch sets no stamp";

    ASSERT_TRUE(Due()) << "no stamp counts as set 100 hours ago";
    Run(Rank::SyncData());
    EXPECT_EQ(spy.Of("Range").size(), 8u);
    EXPECT_EQ(spy.Of("Show").size(), 8u);
    EXPECT_EQ(spy.Of("Record").size(), 1u) << "the same score is not posted again";

    struct Moment {
        int64_t secondsAfterRefresh;
        bool due;
    };
    // Offsets count from the stamp as parsed back from its text, so the text's precision cannot
    // shift the edge: 10799 s is too early, 10800 s (3 hours) is due.
    const int64_t stampMs = tool::StrTimeToDateTime(userData::data_timeStamps.at("rank_last_retrieve")).ms;
    for (const Moment& m : {Moment{0, false}, Moment{10799, false}, Moment{10800, true}}) {
        SCOPED_TRACE(m.secondsAfterRefresh);
        engine::DeviceClock::Set(stampMs + m.secondsAfterRefresh * 1000);
        EXPECT_EQ(Due(), m.due);
    }

    spy.sent.clear();
    LoadBoth();
    EXPECT_TRUE(spy.sent.empty()) << "a stored copy stands, however old";
    EXPECT_EQ(Rank_total::data.at("map_general").at(1).at("RecordId"), "alice");
    EXPECT_EQ(Rank_personal::data.at("map_general").at("Rank"), "1");
    EXPECT_TRUE(Rank_personal::data.at("map_tiny").empty()) << "a failed read is cached as an empty record";
}

TEST_F(RankCachesTest, AStoredCacheThatCannotStandIsFetchedAgain) {
    struct Case {
        const char* name;
        std::function<void()> store;
        bool stamps;
    };
    // A readable copy with three of the four boards is fetched again with a stamp. Text that does
    // not parse, or holds another type, is treated like a first install and gets none.
    const std::vector<Case> cases = {
        {"three boards",
         [] {
             Rank_total::data = {{"map_general", {}}, {"map_infinite", {}}, {"map_tiny", {}}};
             Rank_total::Save();
         },
         true},
        {"unreadable text",
         [] { prefs::Save_string(Rank_total::kStoreKey, "dic_string_dic_int_dic_string_string|{"); }, false},
        {"another shape",
         [] {
             prefs::Set_data(Rank_total::kStoreKey, "dic_string_string", Dict{{"a", "b"}});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a stamp and the later ones expect none, so it has to go before
        // each round.
        userData::data_timeStamps.clear();
        spy.sent.clear();
        c.store();
        // From the second case on, four boards are still in memory from the round before; Load
        // goes by the stored value and fetches all the same.
        Run(Rank_total::Load());
        EXPECT_EQ(spy.Of("Range").size(), 4u);
        EXPECT_EQ(Rank_total::data.size(), 4u);
        EXPECT_EQ(userData::data_timeStamps.contains("rank_last_retrieve"), c.stamps);
        EXPECT_EQ(prefs::Get_data(Rank_total::kStoreKey)->AsDict().size(), 4u) << "the fetch was saved";
    }
}

TEST_F(RankCachesTest, ARefreshStartedWhileOneRunsDoesNothing) {
    // SyncData raises isSyncing before its first wait, so the second call finds it up and returns
    // a finished task.
    auto first = Rank::SyncData();
    EXPECT_TRUE(Rank::isSyncing);
    auto second = Rank::SyncData();
    EXPECT_TRUE(second.IsDone());
    Run(std::move(first));
    EXPECT_FALSE(Rank::isSyncing);
    EXPECT_EQ(spy.Of("Range").size(), 4u);
    EXPECT_TRUE(userData::data_timeStamps.contains("rank_last_retrieve"));
}

TEST_F(RankCachesTest, ARenameRepostsEveryBoardWithAScoreAndSavesWhatItReadsBack) {
    Run(zavod_rank::Post("map_general", 3, ""));
    Run(zavod_rank::Post_sink_gem());
    // The removal also forgets the posted 3 and 30; while they are remembered, equal scores count
    // as already sent.
    Run(zavod_rank::RemoveRecords("alice"));
    Name("alicia");
    spy.sent.clear();
    Run(Rank::Sync_afterRename());

    std::vector<std::string> posts = spy.Of("Record");
    ASSERT_EQ(posts.size(), 6u);
    EXPECT_EQ(
        std::vector<std::string>(posts.begin(), posts.end() - 1),
        (std::vector<std::string>{"Record T_MAP_GENERAL alicia 3 []", "Record T_MAP_INFINITE alicia 754 []",
                                  "Record T_MAP_BOSS alicia 1 []", "Record T_SINK_GEM alicia 30 []",
                                  "Record T_COUNT_BATTLE alicia 5 []"}));
    EXPECT_EQ(posts.back().rfind("Record T_ZAVOD_CALL alicia ", 0), 0u) << posts.back();

    // With both maps emptied, what LoadBoth brings back without a request has to come from the
    // store.
    Rank_total::data.clear();
    Rank_personal::data.clear();
    spy.sent.clear();
    LoadBoth();
    EXPECT_TRUE(spy.sent.empty());
    EXPECT_EQ(Rank_total::data.at("map_infinite").at(1).at("RecordId"), "alicia");
    EXPECT_EQ(Rank_personal::data.at("map_general").at("RecordId"), "alicia");
    EXPECT_EQ(Rank_personal::data.at("map_general").at("Score"), "3");
}

}  // namespace

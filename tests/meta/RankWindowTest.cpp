/*
 * Opens the leaderboard window in a signed-in game over seeded accounts and checks what the player
 * reads there: title, rows, bars, colours, own rank and the refresh countdown. Open runs
 * Rank::Show to its end and settles, and the small helpers then look elements up below the window
 * by path. The first test goes through the whole chain from seed to drawn row. The second writes
 * records straight into Rank_personal::data and redraws only the own row. The third moves the
 * refresh stamp to steer the cool-down. Rank's selected board, its records and the stamp are
 * static state, so every test opens a board before it touches them.
 */
#include <gtest/gtest.h>

#include <string>

#include "SignedInGame.h"
#include "accounts/Rank.h"
#include "accounts/Rank_personal.h"
#include "accounts/Rank_total.h"
#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "meta/Rank_leftTime.h"
#include "meta/Rank_window.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"

using namespace qm;

namespace {

constexpr const char* kWindow = "canvas/ui_new/window/rank";

// This device's guest "Me" and three other players on the general and infinite boards, one
// player alone on the tiny board and nobody on the boss board.
const char* kSeed = R"({
  "accounts": [
    {"id": "me", "guest_device": "test-device", "nickname": "Me"},
    {"id": "ann", "guest_device": "dev-ann", "nickname": "Ann"},
    {"id": "bob", "guest_device": "dev-bob", "nickname": "Bob"},
    {"id": "cid", "guest_device": "dev-cid", "nickname": "Cid"}
  ],
  "leaderboard": [
    {"account": "ann", "table": "T_MAP_GENERAL", "score": 57},
    {"account": "bob", "table": "T_MAP_GENERAL", "score": 19},
    {"account": "cid", "table": "T_MAP_GENERAL", "score": 30},
    {"account": "ann", "table": "T_MAP_INFINITE", "score": 3725},
    {"account": "me", "table": "T_MAP_INFINITE", "score": 754},
    {"account": "bob", "table": "T_MAP_TINY", "score": 5}
  ]
})";

class RankWindowTest : public qmtest::SignedInGame {
  protected:
    // The seed gives "me" no score on the general board, so the player's row there can come only
    // from the sync that posts the cleared stage. The infinite score equals the seeded 754, so a
    // sync leaves that board as it is. The value -1 stands for no progress and leads to the
    // no-progress text on the tiny and boss boards.
    RankWindowTest() : SignedInGame(kSeed) {
        zavod::SetNickname("Me");
        // Cleared general stage 2 (posted as 3 by the sync), nothing on the tiny map.
        userData::data_player_stats = {
            {"map_general", 2}, {"map_infinite", 754}, {"map_tiny", -1}, {"map_boss", -1}};
    }

    // Show is a task: Run waits for its result, and Settle follows before a test reads any text.
    // Calling it again without Hide switches the board of a window that is already open.
    void Open(const std::string& board) {
        Run(Rank::Show(board));
        Settle();
    }
    // Rows are found by name, the rank written as a number ("1", "2"), not by their position among
    // the children.
    static engine::GameObject* Row(int rank) {
        return engine::Find(*Rank::trContent_general(), std::to_string(rank));
    }
    static std::string My(const char* label) {
        return TextAt(Rank::tr(), std::string("layout/scrollview/myItem/") + label);
    }
    static engine::ui::Image* Bar(int rank) {
        return engine::Find(*Row(rank), "progress/bar")->GetComponent<engine::ui::Image>();
    }
    // Unused rows stay in the scene switched off, so rows are counted by their active flag. Each
    // Row(r) is dereferenced without a check, so the content must hold children named 1 to 20.
    static int ShownRows() {
        int n = 0;
        for (int r = 1; r <= 20; ++r) n += Row(r)->activeSelf() ? 1 : 0;
        return n;
    }
    static std::string Title() { return TextAt(Rank::tr(), "layout/top/t_title"); }
};

TEST_F(RankWindowTest, EachBoardShowsItsTitleRowsAndOwnRow) {
    Open("map_general");
    EXPECT_TRUE(game.ExpectActive(kWindow));
    EXPECT_EQ(Title(), json::strUI(4614) + " - " + json::strUI(9001));
    // An assert, because the loops below read rows 1 to 4 and would only repeat the same failure
    // if one were missing.
    ASSERT_EQ(ShownRows(), 4) << "Ann 57, Cid 30, Bob 19 and the player's posted 3";
    const char* names[] = {"Ann", "Cid", "Bob", "Me"};
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(TextAt(Row(r), "t_rankNum"), std::to_string(r));
        EXPECT_EQ(TextAt(Row(r), "t_nickname"), names[r - 1]);
    }
    EXPECT_EQ(TextAt(Row(1), "t_score"), json::strUI(4509) + " 57");
    EXPECT_FLOAT_EQ(Bar(1)->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(Bar(3)->fillAmount(), 19.0f / 57.0f) << "a bar is measured against the leader";
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Bar(r)->color(), tool_color::get("rank_" + std::to_string(r)));
    EXPECT_NE(Bar(4)->color(), tool_color::get("rank_3")) << "row 4 keeps its designed colour";
    EXPECT_EQ(My("t_rankNum"), "4th");
    EXPECT_EQ(My("t_score"), json::strUI(7018) + " 3");
    EXPECT_EQ(My("t_desc"), "");

    // The infinite board's scores are seconds: 3725 = 3600 + 2 * 60 + 5 reads " 1h 2m", with the
    // seconds dropped once hours show, and 754 = 12 * 60 + 34 reads " 12m 34s". The leading space
    // belongs to the expected text.
    struct Case {
        const char* board;
        int nameId;
        int rows;
        const char* leaderScore;  // "" when no row is shown
        const char* myRank;
        const char* myScore;
        bool noProgress;
    } cases[] = {
        {"map_infinite", 9000, 2, " 1h 2m", "2nd", " 12m 34s", false},
        {"map_tiny", 9002, 1, "", "", "", true},
        {"map_boss", 9006, 0, "", "", "", true},
    };
    // The boards follow each other in one open window, so the counts 2, 1 and 0 also prove that
    // rows of the board before are switched off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        Open(c.board);
        EXPECT_EQ(Title(), json::strUI(4614) + " - " + json::strUI(c.nameId));
        EXPECT_EQ(ShownRows(), c.rows);
        if (*c.leaderScore) {
            EXPECT_EQ(TextAt(Row(1), "t_score"), c.leaderScore);
        }
        EXPECT_EQ(My("t_rankNum"), c.myRank);
        EXPECT_EQ(My("t_score"), c.myScore);
        EXPECT_EQ(My("t_desc"), c.noProgress ? json::strUI(7090) : "");
    }
}

TEST_F(RankWindowTest, TheOwnRankReadsAsAnOrdinalAndAnUnrankedRecordAsADash) {
    Open("map_general");
    // A null myScore marks a stage board, where the expected score is the local one: cleared stage
    // 2 shown as 3.
    struct Case {
        const char* board;
        const char* rank;
        const char* myRank;
        const char* myScore;
    } cases[] = {
        {"map_general", "1", "1st", nullptr},   {"map_general", "2", "2nd", nullptr},
        {"map_general", "3", "3rd", nullptr},   {"map_general", "4", "4th", nullptr},
        {"map_general", "11", "11th", nullptr}, {"map_general", "21", "21th", nullptr},
        {"map_general", "-1", "-", nullptr},    {"map_general", "-", "-", nullptr},
        {"map_infinite", "-1", "-", "-"},       {"map_infinite", "7", "7th", " 1h 2m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.board) + " " + c.rank);
        // Setting the selected board and its record by hand lets SetUI_myRank be tested alone.
        // Score is 3725 in every case, so a stage board that wrongly used the record would show
        // it.
        Rank::selected_rank_type = c.board;
        Rank_personal::data[c.board] = {{"Rank", c.rank}, {"RecordId", "Me"}, {"Score", "3725"}};
        Rank::SetUI_myRank();
        EXPECT_EQ(My("t_rankNum"), c.myRank);
        // On a stage board the score is the local stage number, whatever the backend holds.
        EXPECT_EQ(My("t_score"), c.myScore ? c.myScore : json::strUI(7018) + " 3");
    }

    // A record without a rank (a failed read) leaves the row as drawn and starts a refresh.
    const std::string drawn = My("t_rankNum");
    Rank::selected_rank_type = "map_general";
    Rank_personal::data["map_general"] = {};
    // Checked before the call, so that the true read afterwards can only have been set by
    // SetUI_myRank.
    ASSERT_FALSE(Rank::isSyncing);
    Rank::SetUI_myRank();
    EXPECT_EQ(My("t_rankNum"), drawn);
    EXPECT_TRUE(Rank::isSyncing);
    // The refresh just started has to come to rest before the fixture is torn down.
    Settle();
}

TEST_F(RankWindowTest, TheTickerCountsDownAndRefreshesWhenTheCoolDownEnds) {
    Open("map_general");
    Rank::Hide();
    Settle();
    EXPECT_EQ(v::trSystem()->GetComponent<Rank_leftTime>(), nullptr) << "closing removes the ticker";

    // The last refresh was 2h 59m 30s ago: opening sends nothing, and the caption shows 30s
    // left. Stamps keep whole seconds, so the stamp is set at the middle of a second.
    const auto stampSecondsAgo = [this](int64_t s) {
        // Frames are run until the clock is 400 to 600 ms into a second. The stamp is then the
        // next whole second minus s: at 500 ms and s = 10770 it lies 10769.5 s back, so 30.5 s of
        // the 10800 are left and read as 30s. Near a second's edge, the frames spent before
        // drawing could change the number.
        int64_t now = Run(states::time->getNow()).ms;
        while (now % 1000 < 400 || now % 1000 > 600) {
            game.Runtime().Frame();
            now = Run(states::time->getNow()).ms;
        }
        TimeManager_stamp::SetDateTimeStamp("rank_last_retrieve",
                                            DateTime{now - now % 1000 + 1000 - s * 1000});
    };
    stampSecondsAgo(10800 - 30);
    // Taken after the stamp is set, so a difference can come only from opening the window.
    const int calls = zavod::CallCount();
    Open("map_general");
    EXPECT_EQ(zavod::CallCount(), calls);
    auto* ticker = v::trSystem()->GetComponent<Rank_leftTime>();
    ASSERT_NE(ticker, nullptr);
    // Opening and settling used up some time, so the stamp is set afresh right before the caption
    // is drawn.
    stampSecondsAgo(10800 - 30);
    Run(ticker->RefreshUI());
    EXPECT_EQ(TextAt(Rank::tr(), "layout/top/t_leftTime"), json::strUI(4511) + "\n 30s");

    // Nothing is pressed here: the wait alone carries the clock past the cool-down. The refresh
    // renews the stamp, so slightly less than three hours remain and the caption starts at 2h 59m.
    game.WaitReal(30);
    Settle();
    EXPECT_GT(zavod::CallCount(), calls) << "the ticker started the refresh";
    EXPECT_EQ(TextAt(Rank::tr(), "layout/top/t_leftTime"), json::strUI(4511) + "\n 2h 59m");

    // Closed and opened again within one frame: the new window still gets a ticker.
    Rank::Hide();
    // Show is started without being waited for, so closing and opening overlap. A removal of the
    // old ticker that came late could otherwise take the new one with it.
    auto reopen = Rank::Show("map_general");
    Settle();
    ASSERT_TRUE(reopen.IsDone());
    ticker = v::trSystem()->GetComponent<Rank_leftTime>();
    ASSERT_NE(ticker, nullptr);
    EXPECT_TRUE(ticker->isRunning);
}

}  // namespace

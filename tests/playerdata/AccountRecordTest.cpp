// The sign-in record (secrets in the protected store, never in the plain text or a log line),
// the tutorial topics, the account dates and the battle-input switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PersistFixture.h"
#include "backend/zavod.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "playerdata/userData.h"
#include "playerdata/userData_ingame.h"

namespace {

using namespace qm;
using persisttest::PersistTest;

// Eight members, four of them the UID_ and ID_TOKEN_ secrets of two providers. The other four are
// what the plain preference text may hold, and the expected JSON lists them in the order used
// here, so reordering this table calls for a look at that string too.
const userData::TextRecord kRecord = {
    {"LOGIN_TYPE", "google"},         {"zavod_openId", "open-1"},
    {"UID_FIREBASE_GOOGLE", "uid-g"}, {"ID_TOKEN_GOOGLE", "token-g.secret"},
    {"EMAIL_GOOGLE", "a@b.test"},     {"DISPLAY_NAME_GOOGLE", "Alice"},
    {"UID_FIREBASE_APPLE", "uid-a"},  {"ID_TOKEN_APPLE", "token-a.secret"},
};

TEST_F(PersistTest, TheSignInRecordRoundTripsWithItsSecretsProtectedAndNeverLogged) {
    userData::info_account = kRecord;
    Run(userData::Save_info_account());
    const std::string plain = storage.prefs().GetString("info_account");
    EXPECT_EQ(
        plain,
        R"({"LOGIN_TYPE":"google","zavod_openId":"open-1","EMAIL_GOOGLE":"a@b.test","DISPLAY_NAME_GOOGLE":"Alice"})");
    for (const char* key : {"UID_FIREBASE_GOOGLE", "ID_TOKEN_GOOGLE", "UID_FIREBASE_APPLE", "ID_TOKEN_APPLE"})
        EXPECT_EQ(storage.credentials().Get(key), kRecord.at(key)) << key;

    // Emptying the record in memory makes the load rebuild it from both stores; otherwise the old
    // values would pass the checks by themselves.
    userData::info_account.clear();
    userData::Load_info_account();
    // The size is checked first because the loop's operator[] only looks up known keys and would
    // miss an extra member.
    EXPECT_EQ(userData::info_account.size(), kRecord.size());
    for (const auto& [key, value] : kRecord) EXPECT_EQ(userData::info_account[key], value) << key;
    // The search takes in the whole record, the e-mail and display name as well as the secrets.
    std::vector<std::string> values;
    for (const auto& [key, value] : kRecord) values.push_back(value);
    EXPECT_EQ(LogLinesHolding(values), std::vector<std::string>{});

    // A provider signed out of: its secrets leave the protected store at the next save.
    userData::info_account.erase("ID_TOKEN_APPLE");
    userData::info_account.erase("UID_FIREBASE_APPLE");
    // This save has to delete what the record no longer names, not just write what it has. The
    // Google token checked below shows that it drops only the missing keys.
    Run(userData::Save_info_account());
    EXPECT_FALSE(storage.credentials().Has("ID_TOKEN_APPLE"));
    EXPECT_FALSE(storage.credentials().Has("UID_FIREBASE_APPLE"));
    EXPECT_TRUE(storage.credentials().Has("ID_TOKEN_GOOGLE"));
}

TEST_F(PersistTest, StoredMembersComeBackAsTextsAndADamagedRecordReadsAsEmpty) {
    // Members that aren't strings turn into text: booleans gain a capital, 1.50 keeps its trailing
    // zero, an object stays compact JSON and null becomes the word. An empty text counts as no
    // record and logs nothing, while [1,2] is valid JSON but not an object, so it logs the error.
    struct Case {
        const char* stored;
        userData::TextRecord expected;
        bool logsError;
    } cases[] = {
        {"", {}, false},
        {R"({"a":true,"b":false,"n":12,"f":1.50,"s":"x","o":{"k":[1]},"z":null})",
         {{"a", "True"},
          {"b", "False"},
          {"n", "12"},
          {"f", "1.50"},
          {"s", "x"},
          {"o", R"({"k":[1]})"},
          {"z", "null"}},
         false},
        {"[1,2]", {}, true},
        {"{broken", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        storage.prefs().Set("info_account", c.stored);
        userData::info_account.clear();
        // Without this, the error line logged for [1,2] would still be found when {broken is
        // checked.
        engine::ClearLog();
        userData::Load_info_account();
        EXPECT_EQ(userData::info_account, c.expected);
        EXPECT_EQ(engine::LogContains("INFO ACCOUNT : the stored record is damaged"), c.logsError);
    }
}

TEST_F(PersistTest, TutorialTopicsAreKeptOnceInTheirOrder) {
    // The second 3 is ignored and the first keeps its place, giving {3, 1} rather than {1, 3} or
    // {3, 1, 3}.
    for (int id : {3, 1, 3}) userData::Set_complete_tutorial(id);
    EXPECT_EQ(userData::completed_tutorial_topics, (std::vector<int>{3, 1}));
    EXPECT_TRUE(userData::isTutorial_complete(1));
    EXPECT_FALSE(userData::isTutorial_complete(2));
}

TEST_F(PersistTest, TheJoinDateCountsBackTheJoinPeriodFromTheTrustedNow) {
    // With now at 15:00 on 16 January, a period of 3 gives 13 January 15:00 but 2 days since
    // install, one less than the period. A period of 0 stays at 0 days instead of -1, and a text
    // that is no number gives the same results as 0.
    struct Case {
        const char* joinPeriod;
        const char* expectedJoin;
        int expectedDays;
    } cases[] = {
        {"3", "20250113150000", 2},
        {"0", "20250116150000", 0},
        {"soon", "20250116150000", 0},
    };
    engine::DeviceClock::Set(DateTime::FromParts(2025, 1, 16, 15).ms);
    for (const auto& c : cases) {
        zavod::userInfo["joinPeriod"] = c.joinPeriod;
        EXPECT_EQ(Run(userData::date_join()).ToString14(), c.expectedJoin) << c.joinPeriod;
        EXPECT_EQ(Run(userData::daysSinceInstall()), c.expectedDays) << c.joinPeriod;
    }
    // The answer is cut to midnight, while data_sys holds the full moment, 15:00.
    EXPECT_EQ(Run(userData::get_last_logined_date()).ToString14(), "20250116000000");
    EXPECT_EQ(userData::data_sys.at("last_logined_date"), "20250116150000");
}

TEST(BattleInputSwitches, ReadOneAsOnAndWriteOneOrZero) {
    // Getter and setter share one name; the pointer types of the two fields pick the overload.
    struct Switch {
        const char* key;
        bool (*get)();
        void (*set)(bool);
    } switches[] = {
        {"is_back_to_base", userData_ingame::isBackToBase, userData_ingame::isBackToBase},
        {"is_selection_multi", userData_ingame::isSelectionMulti, userData_ingame::isSelectionMulti},
        {"is_move_short_touch", userData_ingame::isMoveShortTouch, userData_ingame::isMoveShortTouch},
    };
    for (const auto& s : switches) {
        EXPECT_FALSE(s.get()) << s.key << " missing";
        s.set(true);
        EXPECT_EQ(userData::data_player_stats.at(s.key), 1);
        EXPECT_TRUE(s.get());
        // The value is written directly because the setter stores only 1 or 0. A getter that
        // tested for non-zero would wrongly read 2 as on.
        userData::data_player_stats[s.key] = 2;
        EXPECT_FALSE(s.get()) << "only 1 is on";
        s.set(false);
        // Switching off stores a 0 and keeps the entry; at() would throw if it had been erased.
        EXPECT_EQ(userData::data_player_stats.at(s.key), 0);
    }
}

}  // namespace

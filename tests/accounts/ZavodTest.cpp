/*
 * Drives the account layer against a fixture backend: tests sign in or send requests, then compare
 * the readers, the request counter and the recorder's log with what the backend answered. The
 * session lives in shared state such as zavod::userInfo, plugin and loginType_current, so what a
 * reader answers depends on the last sign-in or assignment. Requests are tasks that Run drives to
 * their result; one test holds delivery instead, to keep two of them in flight together.
 */
#include <string>
#include <vector>

#include "accounts/firebase_apple_signin.h"
#include "accounts/firebase_google_signin.h"
#include "accounts/zavod_account.h"
#include "accounts/zavod_account_guest.h"
#include "accounts/zavod_session.h"
#include "backend/zavod.h"
#include "engine/Scene.h"
#include "playerdata/userData.h"
#include "support/BackendFixture.h"

namespace {

using namespace qm;
using ZavodTest = qmtest::ZavodFixture;

TEST_F(ZavodTest, SessionReadersBeforeAndAfterSignIn) {
    EXPECT_FALSE(zavod::isLogined());
    EXPECT_EQ(zavod::openId(), "-");
    EXPECT_EQ(zavod::uuId(), "-");
    EXPECT_EQ(zavod::nickname(), "-");
    EXPECT_EQ(zavod::userCountry(), "-");
    EXPECT_EQ(zavod::accessToken(), "-");

    zavod::userInfo = {{"openID", "OID1"}};
    EXPECT_EQ(zavod::nickname(), "OID1") << "an absent nickname answers the open id";
    // SetNickname writes into userInfo, the map the reader looks in, so both views must agree
    // afterwards.
    zavod::SetNickname("knight");
    EXPECT_EQ(zavod::nickname(), "knight");
    EXPECT_EQ(zavod::userInfo.at("nickname"), "knight");

    TextMap answer = SignInGuest();
    // Signing in drops "knight" from the earlier session. "unknown" instead of the open id shows
    // that a never-named account and an absent nickname are separate cases.
    EXPECT_EQ(zavod::nickname(), "unknown") << "a never-named account";
    EXPECT_EQ(zavod::openId(), answer.at("openID"));
    EXPECT_EQ(zavod::accessToken(), answer.at("access_token"));
    EXPECT_EQ(zavod::userCountry(), "KR");
}

TEST_F(ZavodTest, PreTakesTheClientAndSetLoginSetsTheType) {
    // Cleared first, so a plugin found afterwards can only have been put there by Pre.
    zavod::plugin = nullptr;
    Run(zavod::Pre());
    EXPECT_EQ(zavod::plugin, services::Plugin::GetInstance());
    EXPECT_EQ(zavod::loginType_current, "");
    EXPECT_FALSE(zavod::isInitialized);

    struct Case {
        const char* type;
        bool guest;
        bool removesProviderSignIns;
    };
    engine::GameObject& host = engine::CreateObject("_system");
    for (const Case& c :
         {Case{"guest", true, false}, Case{"google", false, true}, Case{"apple", false, true}}) {
        SCOPED_TRACE(c.type);
        // The google and apple rounds take both components away, so each round restores what is
        // missing; the null check avoids adding a second copy after the guest round.
        if (!host.GetComponent<firebase_google_signin>()) host.AddComponent<firebase_google_signin>();
        if (!host.GetComponent<firebase_apple_signin>()) host.AddComponent<firebase_apple_signin>();
        Run(zavod::Set_login(c.type));
        runtime.Frame();
        EXPECT_EQ(zavod::loginType_current, c.type);
        EXPECT_TRUE(zavod::isLogined());
        EXPECT_EQ(zavod::isLoginedGuest(), c.guest);
        EXPECT_TRUE(zavod::isInitialized);
        EXPECT_EQ(userData::info_account["LOGIN_TYPE"], c.type) << "the sign-in record keeps the type";
        EXPECT_EQ(host.GetComponent<firebase_google_signin>() == nullptr, c.removesProviderSignIns);
        EXPECT_EQ(host.GetComponent<firebase_apple_signin>() == nullptr, c.removesProviderSignIns);
    }
}

TEST_F(ZavodTest, EveryRequestIsCountedJustBeforeItIsSentFailuresToo) {
    // The refusal is bound to a call name, so the guest sign-in passes and the restore meets it.
    backend().RefuseNext("Account.WithDrawalRestore", "40401");
    SignInGuest();
    EXPECT_FALSE(Run(zavod_account::WithdrawalRestore("no-such-key")));
    EXPECT_TRUE(Run(zavod_account::Withdrawal("guest")));

    ASSERT_EQ(recorder.Calls(), (std::vector<std::string>{"GuestSignIn", "WithDrawalRestore", "WithDrawal"}));
    // Entry 0 must have seen a count of 1, the refused entry 1 a count of 2, and entry 2 a count
    // of 3. Counting after the send would give 0, 1, 2.
    for (size_t i = 0; i < recorder.sent.size(); ++i)
        EXPECT_EQ(recorder.sent[i].countAtSend, static_cast<int>(i) + 1) << recorder.sent[i].call;
    EXPECT_EQ(zavod::CallCount(), 3);
    EXPECT_EQ(userData::data_player_stats["COUNT_CALLNANOO"], 3) << "counted in the player statistics";
    EXPECT_TRUE(engine::LogContains("--------------------------- ZAVOD CALL : 3"));
}

TEST_F(ZavodTest, SuccessOnlyOnTheExactSuccessStatus) {
    SignInGuest();
    struct Case {
        const char* status;
        bool success;
    };
    for (const Case& c : {Case{"success", true}, Case{"Success", false}, Case{"SUCCESS", false},
                          Case{"success ", false}, Case{"", false}, Case{"fail", false}}) {
        SCOPED_TRACE(std::string("status '") + c.status + "'");
        // Holds c by reference, so it serves only the request made within this round.
        recorder.rewrite = [&](const std::string&, services::Answer& a) { a.status = c.status; };
        TextMap answer = Run(zavod_account_guest::SignIn());
        // Failure is told by the presence of ERROR_CODE, not by missing values.
        EXPECT_EQ(!answer.contains("ERROR_CODE"), c.success);
        EXPECT_EQ(answer.contains("openID"), true) << "the values are carried either way";
    }
}

TEST_F(ZavodTest, TwoRequestsStartedTogetherCompleteIndependently) {
    SignInGuest();
    backend().RefuseNext("Account.WithDrawalRestore", "40401");
    svc.plugin().delivery().Hold();
    engine::Task<bool> restore = zavod_account::WithdrawalRestore("no-such-key");
    engine::Task<TextMap> guest = zavod_account_guest::SignIn();
    // With delivery held, neither task may finish in 30 frames, which proves that the two really
    // overlap before the release.
    runtime.RunFrames(30);
    EXPECT_FALSE(restore.IsDone());
    EXPECT_FALSE(guest.IsDone());
    svc.plugin().delivery().Release();
    EXPECT_FALSE(Run(std::move(restore)));
    TextMap answer = Run(std::move(guest));
    EXPECT_FALSE(answer.contains("ERROR_CODE"));
    EXPECT_EQ(answer.at("openID"), zavod::openId());
}

}  // namespace

// Google sign-in against the identity and backend stand-ins: the automatic path by the
// record's stored token and user id, the interactive path by the player's pick, and the
// deletion of the authentication user.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "ProviderFixture.h"
#include "accounts/firebase_google_signin.h"
#include "core/configs.h"
#include "core/keys.h"
#include "engine/Time.h"
#include "services/LocalGoogleSignIn.h"

using namespace qm;
using qmtest::kPlayerOne;
using qmtest::kPlayerTwo;

namespace {

// What the record holds at start for the automatic path, and what must follow.
struct AutoCase {
    const char* name;
    bool validToken;     // the stored token is one Google issued, not a refused one
    bool storedUid;      // the record holds "UID_FIREBASE_GOOGLE"
    bool authAvailable;  // the dependency check gave the authentication instance
    bool signedIn;       // a session follows
    int backendSignIns;  // backend sign-ins asked for
};

// Names the case in test output.
void PrintTo(const AutoCase& c, std::ostream* os) {
    *os << c.name;
}

class GoogleAutomatic : public ::testing::TestWithParam<AutoCase> {};

TEST_P(GoogleAutomatic, FollowsTheStoredTokenAndUserId) {
    const AutoCase& c = GetParam();
    qmtest::ProviderStart start;
    const std::string uid = start.Uid("google", kPlayerOne);
    const std::string token = c.validToken ? start.ProviderToken("google", kPlayerOne) : "refused-token";
    userData::info_account["LOGIN_TYPE"] = "google";
    userData::info_account[std::string(keys::ID_TOKEN_GOOGLE)] = token;
    if (c.storedUid) userData::info_account[std::string(keys::UID_FIREBASE_GOOGLE)] = uid;
    if (!c.authAvailable) firebase::auth = nullptr;

    Dialog_login::Show("title").Detach();
    start.game.WaitReal(3);

    EXPECT_EQ(zavod::isLogined(), c.signedIn);
    EXPECT_EQ(start.LinkedUids(), std::vector<std::string>(c.backendSignIns, uid));
    EXPECT_FALSE(Waiting::isWaiting);
    EXPECT_EQ(start.Record(std::string(keys::ID_TOKEN_GOOGLE)), token);
    if (c.signedIn) {
        EXPECT_EQ(start.Record(std::string(keys::UID_FIREBASE_GOOGLE)), uid);
        EXPECT_EQ(start.Record(std::string(keys::EMAIL_GOOGLE)), kPlayerOne);
        EXPECT_EQ(start.Record(std::string(keys::DISPLAY_NAME_GOOGLE)), "Player One");
        EXPECT_EQ(zavod::loginType_current, "google");
    } else {
        EXPECT_EQ(start.Record(std::string(keys::EMAIL_GOOGLE)), "<none>") << "the record is unchanged";
        EXPECT_TRUE(start.game.ExpectActive(qmtest::kLoginPanel)) << "the player can choose again";
        EXPECT_TRUE(start.game.ExpectInactive(qmtest::kNotice)) << "no refusal to show";
        EXPECT_TRUE(start.picker().requests().empty()) << "nobody is asked to pick at start-up";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoogleAutomatic,
                         ::testing::Values(AutoCase{"accepted", true, false, true, true, 1},
                                           AutoCase{"acceptedWithStoredUid", true, true, true, true, 1},
                                           // The stored uid alone proves nobody: it is not sent.
                                           AutoCase{"refusedWithStoredUid", false, true, true, false, 0},
                                           AutoCase{"refusedWithoutUid", false, false, true, false, 0},
                                           AutoCase{"noAuthInstance", true, true, false, false, 0}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(GoogleSignIn, AnInteractiveFirstSignInConfiguresStoresAndSignsIn) {
    qmtest::ProviderStart start;
    start.SignInGoogle(kPlayerOne);

    const auto& config = start.svc().googleSignIn().configuration();
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->webClientId, configs::GOOGLE_WEB_CLIENT_ID);
    EXPECT_TRUE(config->requestEmail);
    EXPECT_TRUE(config->requestIdToken);
    EXPECT_FALSE(config->useGameSignIn);

    const std::string uid = start.Uid("google", kPlayerOne);
    EXPECT_EQ(start.LinkedUids(), std::vector<std::string>{uid});
    EXPECT_EQ(zavod::loginType_current, "google");
    EXPECT_EQ(start.Record(std::string(keys::UID_FIREBASE_GOOGLE)), uid);
    const std::string token = start.Record(std::string(keys::ID_TOKEN_GOOGLE));
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(engine::Storage::Current()->prefs().GetString("info_account").find(token), std::string::npos)
        << "the token lives in the protected store";
    const std::string logs = start.AllLogs();
    EXPECT_NE(logs.find("PROCESS ZAVOD LOGIN : LOGIN TYPE : google"), std::string::npos)
        << "the lines are seen";
    for (const std::string& secret : {uid, token, std::string(kPlayerOne), std::string("Player One")})
        EXPECT_EQ(logs.find(secret), std::string::npos) << "a secret reached the log";
}

// The interactive path when it does not simply succeed.
struct InteractiveCase {
    const char* name;
    services::PickOutcome pick;
    bool credentialFails;
    bool earlierSignIn;         // the record holds the uid of player one from an earlier sign-in
    const char* expectedUidOf;  // the account whose uid the one backend sign-in carries, or none
};

// Names the case in test output.
void PrintTo(const InteractiveCase& c, std::ostream* os) {
    *os << c.name;
}

class GoogleInteractive : public ::testing::TestWithParam<InteractiveCase> {};

TEST_P(GoogleInteractive, EndsWithOneBackendSignInOrTheOverlayDown) {
    const InteractiveCase& c = GetParam();
    qmtest::ProviderStart start;
    const std::string earlierUid = start.Uid("google", kPlayerOne);
    if (c.earlierSignIn) userData::info_account[std::string(keys::UID_FIREBASE_GOOGLE)] = earlierUid;
    const auto before = userData::info_account;
    if (c.credentialFails)
        start.svc().auth().FailNext("SignInWithCredential", {"network-request-failed", "offline", {}});
    start.picker().Push(c.pick);
    start.PressProvider(qmtest::kLoginGoogle);
    EXPECT_TRUE(Waiting::isWaiting);
    start.game.WaitReal(3);

    EXPECT_FALSE(Waiting::isWaiting);
    if (c.expectedUidOf) {
        EXPECT_EQ(start.LinkedUids(), std::vector<std::string>{start.Uid("google", c.expectedUidOf)});
    } else {
        EXPECT_TRUE(start.LinkedUids().empty());
        EXPECT_EQ(userData::info_account, before) << "the record is unchanged";
        EXPECT_TRUE(start.game.ExpectActive(qmtest::kLoginPanel)) << "the panel stays for another try";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoogleInteractive,
    ::testing::Values(InteractiveCase{"cancelled", services::PickOutcome::Cancel(), false, true, nullptr},
                      InteractiveCase{"faulted", services::PickOutcome::Fault("picker broke"), false, false,
                                      nullptr},
                      InteractiveCase{"firstSignInCredentialFails",
                                      services::PickOutcome::Complete(kPlayerOne), true, false, nullptr},
                      InteractiveCase{"repeatedWithAnotherAccount",
                                      services::PickOutcome::Complete(kPlayerTwo), false, true, kPlayerTwo},
                      // An earlier account's stored uid proves nothing of the one just picked.
                      InteractiveCase{"repeatedCredentialFailsSignsInNobody",
                                      services::PickOutcome::Complete(kPlayerTwo), true, true, nullptr}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(GoogleWithdrawal, ProvesTheUserAgainWhenTheServiceDemandsARecentSignIn) {
    qmtest::ProviderStart start;
    start.SignInGoogle(kPlayerOne);
    const std::string token = start.Record(std::string(keys::ID_TOKEN_GOOGLE));
    auto& id = start.identity();
    const std::string accountKey = id.UserOf(*id.FindTestAccount("google", kPlayerOne), false)->accountKey;

    // Ten minutes after the sign-in: the first deletion is refused, re-authentication fails.
    engine::DeviceClock::Set(engine::DeviceClock::UtcNowMs() + 10 * 60 * 1000);
    start.svc().auth().FailNext("Reauthenticate", {"invalid-credential", "expired", {}});
    EXPECT_FALSE(start.Run(firebase_google_signin::Withdrawal(token)));
    EXPECT_TRUE(id.UserExists(accountKey));

    // Proven again with the token, the user goes.
    EXPECT_TRUE(start.Run(firebase_google_signin::Withdrawal(token)));
    EXPECT_FALSE(id.UserExists(accountKey));
}

TEST(GoogleWithdrawal, WithoutACurrentUserAndARefusedTokenNothingIsDeleted) {
    qmtest::ProviderStart start;
    auto& id = start.identity();
    auto user = id.UserOf(*id.FindTestAccount("google", kPlayerOne), true);
    EXPECT_FALSE(start.Run(firebase_google_signin::Withdrawal("refused-token")));
    EXPECT_TRUE(id.UserExists(user->accountKey));
}

}  // namespace

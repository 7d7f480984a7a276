// Apple sign-in through the hosted page of the web-view stand-in: the automatic path by the
// stored token, the page's answer, and the events the page may send instead.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ProviderFixture.h"
#include "accounts/firebase_apple_signin.h"
#include "core/configs.h"
#include "core/keys.h"

using namespace qm;
using qmtest::kApplePlayer;

namespace {

const std::string kUid(keys::UID_FIREBASE_APPLE);
const std::string kToken(keys::ID_TOKEN_APPLE);

// Follows one successful attempt from the button to the stored record: what the page was opened
// with, which user the backend was asked to sign in, which entries were kept and what reached the
// logs.
TEST(AppleSignIn, ThePageAnswerIsStoredAndSignsIn) {
    qmtest::ProviderStart start;
    start.picker().Push(services::PickOutcome::Complete(kApplePlayer));
    start.PressProvider(qmtest::kLoginApple);
    // Waits for the overlay as well as the session, since being logged in does not by itself show
    // that the attempt has ended.
    start.Until([] { return zavod::isLogined() && !Waiting::isWaiting; });

    const auto& request = start.svc().webView().lastRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->url, configs::URL_FIREBASE_SERVER + "/apple_login/apple_login.html");
    EXPECT_TRUE(request->fullScreen && request->clearCookies && request->clearCache);
    EXPECT_EQ(request->customSchemes, std::vector<std::string>{"quillmarch"});
    EXPECT_FALSE(start.svc().webView().isShown()) << "the game closes the page after its answer";

    const std::string uid = start.Uid("apple", kApplePlayer);
    EXPECT_EQ(zavod::loginType_current, "apple");
    EXPECT_EQ(start.LinkedUids(), std::vector<std::string>{uid});
    EXPECT_EQ(start.Record(kUid), uid);
    // This also protects the log check below: an empty string is found at position 0 of any text
    // and would be reported as a leaked secret.
    EXPECT_FALSE(start.Record(kToken).empty());
    EXPECT_EQ(start.Record(std::string(keys::EMAIL_APPLE)), kApplePlayer);
    EXPECT_EQ(start.Record(std::string(keys::DISPLAY_NAME_APPLE)), "Apple Player");
    const std::string logs = start.AllLogs();
    for (const std::string& secret : {uid, start.Record(kToken), std::string(kApplePlayer)})
        EXPECT_EQ(logs.find(secret), std::string::npos) << "a secret reached the log";
}

struct AutoCase {
    const char* name;
    // False stores a token that the identity service did not issue.
    bool validToken;
    bool storedUid;
    bool signedIn;
    int backendSignIns;  // with the uid of the Apple account
};

// Names the case in test output.
void PrintTo(const AutoCase& c, std::ostream* os) {
    *os << c.name;
}

class AppleAutomatic : public ::testing::TestWithParam<AutoCase> {};

// The start-up path works from the record alone. A valid token signs in even with no uid stored,
// while a stored uid does not help a refused token.
TEST_P(AppleAutomatic, OpensNoPageAndFollowsTheStoredEntries) {
    const AutoCase& c = GetParam();
    qmtest::ProviderStart start;
    const std::string uid = start.Uid("apple", kApplePlayer);
    userData::info_account["LOGIN_TYPE"] = "apple";
    userData::info_account[kToken] = c.validToken ? start.ProviderToken("apple", kApplePlayer) : "refused";
    if (c.storedUid) userData::info_account[kUid] = uid;

    Dialog_login::Show("title").Detach();
    // A fixed wait and not a condition, because the refused cases have no session to wait for.
    start.game.WaitReal(3);

    EXPECT_EQ(start.svc().webView().showCount(), 0);
    EXPECT_EQ(zavod::isLogined(), c.signedIn);
    // Builds the expected list from the count: 0 gives an empty list, 1 a list holding just this
    // uid.
    EXPECT_EQ(start.LinkedUids(), std::vector<std::string>(c.backendSignIns, uid));
    EXPECT_FALSE(Waiting::isWaiting);
    EXPECT_EQ(start.Record(std::string(keys::EMAIL_APPLE)), c.validToken ? kApplePlayer : "<none>");
    if (!c.signedIn) {
        EXPECT_TRUE(start.game.ExpectActive(qmtest::kLoginPanel)) << "the player can choose again";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AppleAutomatic,
                         ::testing::Values(AutoCase{"accepted", true, false, true, 1},
                                           AutoCase{"refusedWithStoredUid", false, true, false, 0},
                                           AutoCase{"refusedWithoutUid", false, false, false, 0}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// One event the open sign-in page sends instead of the stand-in's own answer.
struct EventCase {
    const char* name;
    services::WebViewEvent type;
    const char* data;
    const char* error;
    // The expected state of the page and also of the overlay, which must stay up exactly as long
    // as the page does.
    bool pageStaysOpen;
};

// Names the case in test output.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

// Presses the Apple button with a picker that never answers, so the page stays open for the
// test to answer; true once the page is shown.
bool OpenPageHeld(qmtest::ProviderStart& start, qmtest::HoldingPicker& holding) {
    start.identity().SetInteractivePicker(&holding);
    start.PressProvider(qmtest::kLoginApple);
    start.game.WaitReal(1);
    return start.svc().webView().isShown();
}

class ApplePageEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(ApplePageEvents, OnlyAGameSchemeAnswerOrAClosedPageEndsTheAttempt) {
    const EventCase& c = GetParam();
    qmtest::ProviderStart start;
    qmtest::HoldingPicker holding;
    ASSERT_TRUE(OpenPageHeld(start, holding));
    // Taken once the page is open, so the comparison at the end covers only what the event itself
    // changes.
    const auto before = userData::info_account;

    // A close comes from the player and has its own call, so data and error are unused in that
    // case. The other events are injected as if the page had sent them.
    if (c.type == services::WebViewEvent::Closed)
        start.svc().webView().PlayerClose();
    else
        start.svc().webView().Inject(c.type, c.data, c.error);
    start.game.WaitReal(2);

    EXPECT_EQ(start.svc().webView().isShown(), c.pageStaysOpen);
    EXPECT_TRUE(start.LinkedUids().empty()) << "none of them proves a user";
    EXPECT_EQ(Waiting::isWaiting, c.pageStaysOpen) << "the overlay stays exactly while the page is open";
    EXPECT_EQ(userData::info_account, before) << "nothing of the answer is stored";
}

// The first four events leave the page open: an error outweighs a well-formed address, an empty
// address says nothing, and "quillmarchx" shares only its beginning with the game's scheme. The
// other four end the attempt without a session, since an answer in the right scheme closes the
// page even when its token is absent, empty or refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplePageEvents,
    ::testing::Values(EventCase{"schemeWithError", services::WebViewEvent::Scheme,
                                "quillmarch://auth?uid=uid-7", "broken", true},
                      EventCase{"emptyScheme", services::WebViewEvent::Scheme, "", "", true},
                      EventCase{"otherScheme", services::WebViewEvent::Scheme, "quillmarchx://auth?uid=uid-7",
                                "", true},
                      EventCase{"pageError", services::WebViewEvent::PageError, "", "offline", true},
                      EventCase{"answerWithoutToken", services::WebViewEvent::Scheme,
                                "quillmarch://auth?uid=uid-7", "", false},
                      EventCase{"answerWithAnEmptyToken", services::WebViewEvent::Scheme,
                                "quillmarch://auth?uid=uid-7&idToken=", "", false},
                      EventCase{"answerWithARefusedToken", services::WebViewEvent::Scheme,
                                "quillmarch://auth?uid=uid-7&idToken=aid-forged", "", false},
                      EventCase{"closedByThePlayer", services::WebViewEvent::Closed, "", "", false}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(AppleSignIn, TheBackendSignInIsForTheUserOfTheTokenNotForTheAnswersUid) {
    qmtest::ProviderStart start;
    qmtest::HoldingPicker holding;
    ASSERT_TRUE(OpenPageHeld(start, holding));
    // The two halves of this answer disagree on purpose: uid-7 belongs to nobody here, while the
    // token is a real one of kApplePlayer. The sign-in and the stored uid must both follow the
    // token.
    start.svc().webView().Inject(
        services::WebViewEvent::Scheme,
        "quillmarch://auth?uid=uid-7&idToken=" + start.ProviderToken("apple", kApplePlayer), "");
    start.Until([] { return zavod::isLogined() && !Waiting::isWaiting; });

    const std::string uid = start.Uid("apple", kApplePlayer);
    EXPECT_EQ(start.LinkedUids(), std::vector<std::string>{uid});
    EXPECT_EQ(start.Record(kUid), uid);
}

TEST(AppleSignIn, APageThatCannotOpenTakesTheOverlayDown) {
    qmtest::ProviderStart start;
    // Armed before the button is pressed, as it applies to the next opening. No page means no
    // later event to end the attempt, so the failed opening itself must take the overlay down.
    start.svc().webView().FailNextOpen("no network");
    start.PressProvider(qmtest::kLoginApple);
    start.game.WaitReal(1);
    EXPECT_FALSE(Waiting::isWaiting);
    EXPECT_TRUE(start.LinkedUids().empty());
}

}  // namespace

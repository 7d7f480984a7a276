/*
 * Drives the local identity services through whole sign-in flows and checks what reaches the
 * caller. A test queues a picker outcome, lets Google sign-in or a web page turn it into a token,
 * wraps that token in a credential and hands it to the auth service. The services are built on one
 * LocalIdentity, so accounts, users, tokens and the picker script are shared between them. Results
 * come back through callbacks: Await collects single answers, while page events are gathered over
 * a fixed run of frames. Moving the device clock makes tokens and sign-ins grow old.
 */
#include <tuple>

#include "ServiceFixture.h"
#include "services/Crypto.h"
#include "services/LocalAuth.h"
#include "services/LocalFirebaseApp.h"
#include "services/LocalGoogleSignIn.h"
#include "services/LocalIdentity.h"
#include "services/LocalWebView.h"
#include "services/Url.h"

namespace {

using namespace services;
using Event = std::tuple<WebViewEvent, std::string, std::string>;

class IdentityTest : public svctest::ServiceTest {
  protected:
    // The identity and its accounts come first because the three services are constructed from a
    // reference to it.
    IdentityTest() {
        identity = std::make_unique<LocalIdentity>(IdentityOptions{dataDir(), ""});
        AddAccounts(*identity);
        auth = std::make_unique<LocalAuth>(*identity, 0);
        google = std::make_unique<LocalGoogleSignIn>(*identity, 0);
        web = std::make_unique<LocalWebView>(*identity, 0);
        // The values are positional. Later tests show that an empty client id faults the sign-in
        // and that a false second value leaves the e-mail out of the result.
        google->SetConfiguration({"web-client-id", true, true, false});
    }
    static void AddAccounts(LocalIdentity& id) {
        id.AddTestAccount({"google", "g-alice", "alice@example.test", "Alice"});
        id.AddTestAccount({"google", "g-bob", "bob@example.test", "Bob"});
        id.AddTestAccount({"apple", "a-carol", "carol@example.test", "Carol"});
    }

    // The outcome is queued before SignIn starts, so the script already holds an answer when the
    // picker is asked.
    GoogleSignInResult PickGoogle(PickOutcome outcome) {
        identity->scriptedPicker().Push(std::move(outcome));
        return Await<GoogleSignInResult>([&](auto cb) { google->SignIn(cb); });
    }
    std::string GoogleToken(const std::string& email) {
        GoogleSignInResult r = PickGoogle(PickOutcome::Complete(email));
        // EXPECT is used because gtest's ASSERT macros need a void function. After a failure the
        // helper still returns whatever token the result holds.
        EXPECT_EQ(r.status, GoogleSignInStatus::Completed) << r.error;
        return r.user.idToken;
    }
    SignInResult SignIn(const Credential& c) {
        return Await<SignInResult>([&](auto cb) { auth->SignInWithCredential(c, cb); });
    }
    // Shows a page; the player's choice is `outcome` (none: nothing scripted); a scheme
    // answer closes the view as the game does. Answers every event in order.
    std::vector<Event> RunPage(const std::string& address, std::optional<PickOutcome> outcome,
                               std::vector<std::string> schemes = {"quillmarch"}) {
        if (outcome) identity->scriptedPicker().Push(*outcome);
        // Events that come after this returns (a later close) land here unread.
        auto events = std::make_shared<std::vector<Event>>();
        web->Show({address, true, true, true, schemes},
                  [this, events](WebViewEvent type, const std::string& data, const std::string& error) {
                      events->emplace_back(type, data, error);
                      // Closing from inside the callback is what produces the Closed event after a
                      // scheme answer. A scheme that is not reported never gets here, so that page
                      // stays open until a test closes it.
                      if (type == WebViewEvent::Scheme) web->Close();
                  });
        // The wait is a fixed 30 frames, not a wait for the last event. A page that took longer
        // would give a shorter list, and callers that read element 3 directly depend on the answer
        // having arrived.
        runtime_.RunFrames(30);
        return *events;
    }
    static std::string Query(const std::string& address, const char* name) {
        url::Parts parts;
        // A failed parse is recorded but does not stop the helper; the lookup then runs on
        // whatever parts hold.
        EXPECT_TRUE(url::Parse(address, parts));
        return url::QueryValue(parts, name);
    }

    // Declared before the services so that it is destroyed after them, since members are destroyed
    // in reverse order.
    std::unique_ptr<LocalIdentity> identity;
    std::unique_ptr<LocalAuth> auth;
    std::unique_ptr<LocalGoogleSignIn> google;
    std::unique_ptr<LocalWebView> web;
};

const std::string kSignInPage = "https://quillmarch-auth.example/apple_login/apple_login.html";
const std::string kDeletePage = "https://quillmarch-auth.example/apple_login/apple_delete.html";

TEST_F(IdentityTest, GoogleSignInCompletesIsCancelledOrFaults) {
    struct Case {
        const char* name;
        PickOutcome outcome;
        GoogleSignInStatus status;
    };
    const std::vector<Case> cases = {
        {"picked", PickOutcome::Complete("alice@example.test"), GoogleSignInStatus::Completed},
        {"backed out", PickOutcome::Cancel(), GoogleSignInStatus::Cancelled},
        {"picker failed", PickOutcome::Fault("play services gone"), GoogleSignInStatus::Faulted},
        {"an Apple account", PickOutcome::Complete("carol@example.test"), GoogleSignInStatus::Faulted},
    };
    for (const auto& c : cases) {
        GoogleSignInResult r = PickGoogle(c.outcome);
        EXPECT_EQ(r.status, c.status) << c.name;
        // Compares two booleans: the token must be present when the status is Completed and empty
        // for the other outcomes.
        EXPECT_EQ(r.user.idToken.empty(), c.status != GoogleSignInStatus::Completed) << c.name;
    }
    // Carol exists only as an Apple account, so the last case is the one that should leave this
    // message in the log.
    EXPECT_TRUE(engine::LogContains("not a google test account"));
    GoogleSignInResult faulted = PickGoogle(PickOutcome::Fault("play services gone"));
    EXPECT_EQ(faulted.error, "play services gone");

    google->SetConfiguration({"web-client-id", false, true, false});
    GoogleSignInResult noEmail = PickGoogle(PickOutcome::Complete("bob@example.test"));
    EXPECT_TRUE(noEmail.user.email.empty()) << "e-mail only when asked for";
    EXPECT_EQ(noEmail.user.displayName, "Bob");

    google->SetConfiguration({"", true, true, false});
    EXPECT_EQ(PickGoogle(PickOutcome::Complete("bob@example.test")).status, GoogleSignInStatus::Faulted)
        << "no web client id";
    // A new instance is needed because the fixture has already configured its own.
    LocalGoogleSignIn unconfigured(*identity, 0);
    EXPECT_EQ(Await<GoogleSignInResult>([&](auto cb) { unconfigured.SignIn(cb); }).status,
              GoogleSignInStatus::Faulted);
}

TEST_F(IdentityTest, ACredentialSignInGivesOneStableUidPerAccount) {
    SignInResult alice = SignIn(GoogleCredential(GoogleToken("alice@example.test")));
    ASSERT_TRUE(alice.ok());
    EXPECT_EQ(alice.user->email, "alice@example.test");
    EXPECT_EQ(alice.user->providerId, "google.com");
    EXPECT_EQ(alice.user->uid.size(), 28u);
    EXPECT_EQ(auth->CurrentUser()->uid, alice.user->uid);
    // A second, separately obtained token for the same account must lead to the same uid, so the
    // uid follows the account and not the token.
    EXPECT_EQ(SignIn(GoogleCredential(GoogleToken("alice@example.test"))).user->uid, alice.user->uid);
    EXPECT_NE(SignIn(GoogleCredential(GoogleToken("bob@example.test"))).user->uid, alice.user->uid);

    // The records outlive the process: a restarted service knows the same user.
    auth.reset();
    google.reset();
    web.reset();
    // The services built on the old identity are gone before it is replaced. The new object is
    // constructed before the assignment destroys the old one, so both exist briefly over the same
    // dataDir().
    identity = std::make_unique<LocalIdentity>(IdentityOptions{dataDir(), ""});
    AddAccounts(*identity);
    EXPECT_EQ(identity->UidOf("google", "alice@example.test"), alice.user->uid);

    // Only auth and google are rebuilt. web stays null for the rest of this test, so RunPage
    // cannot be used below.
    auth = std::make_unique<LocalAuth>(*identity, 0);
    google = std::make_unique<LocalGoogleSignIn>(*identity, 0);
    google->SetConfiguration({"web-client-id", true, true, false});
    // This token is genuine. In the two provider cases below, the provider id is therefore the
    // thing that is wrong, not the token.
    const std::string token = GoogleToken("alice@example.test");
    const std::vector<std::pair<const char*, Credential>> refused = {
        {"forged", GoogleCredential("gid-" + std::string(64, '0'))},
        {"empty", GoogleCredential("")},
        {"another provider", OAuthCredential("apple.com", token, "")},
        {"unknown provider", OAuthCredential("example.com", token, "")},
    };
    for (const auto& [name, credential] : refused) {
        SignInResult r = SignIn(credential);
        EXPECT_FALSE(r.ok()) << name;
        EXPECT_EQ(r.error->code, "invalid-credential") << name;
    }
    EXPECT_FALSE(auth->CurrentUser()) << "a refused sign-in signs nobody in";
    // Adds 3,601,000 ms, one second more than an hour. The token is then presented under its
    // proper provider, which leaves its age as the reason for refusal.
    engine::DeviceClock::Set(engine::DeviceClock::UtcNowMs() + 3601 * 1000);
    EXPECT_FALSE(SignIn(GoogleCredential(token)).ok()) << "an hour-old token has expired";
}

TEST_F(IdentityTest, TheServiceTokenProvesOnlyItsOwnUser) {
    SignInResult alice = SignIn(GoogleCredential(GoogleToken("alice@example.test")));
    TokenResult t = Await<TokenResult>([&](auto cb) { auth->GetIdToken(*alice.user, cb); });
    ASSERT_TRUE(t.ok());
    EXPECT_TRUE(identity->VerifyIdToken(t.token, alice.user->uid));
    // Bob has not signed in here, yet UidOf must yield a uid for him because the result is
    // dereferenced unchecked.
    EXPECT_FALSE(identity->VerifyIdToken(t.token, *identity->UidOf("google", "bob@example.test")));
    EXPECT_FALSE(identity->VerifyIdToken(t.token.substr(0, t.token.size() - 1) + "x", alice.user->uid));
    User stranger{"not-signed-in", "", "", "google.com"};
    EXPECT_FALSE(Await<TokenResult>([&](auto cb) { auth->GetIdToken(stranger, cb); }).ok());
}

TEST_F(IdentityTest, DeletionNeedsARecentSignInAndEndsTheUser) {
    SignInResult alice = SignIn(GoogleCredential(GoogleToken("alice@example.test")));
    // Taken before the deletion so that the same token can be checked again once its user is gone.
    std::string serviceToken = Await<TokenResult>([&](auto cb) { auth->GetIdToken(*alice.user, cb); }).token;
    // Moves on 6 * 60 * 1000 = 360,000 ms, six minutes, which is enough for the sign-in to stop
    // counting as recent.
    engine::DeviceClock::Set(engine::DeviceClock::UtcNowMs() + 6 * 60 * 1000);

    AuthStatus stale = Await<AuthStatus>([&](auto cb) { auth->DeleteUser(*alice.user, cb); });
    ASSERT_FALSE(stale.ok());
    EXPECT_NE(stale.error->message.find("requires recent authentication"), std::string::npos);

    AuthStatus mismatch = Await<AuthStatus>([&](auto cb) {
        // The inner GoogleToken call finishes its own Await before Reauthenticate starts, because
        // arguments are evaluated first. It also gets its token after the clock change, so the
        // token is fresh and the mismatch comes from the account.
        auth->Reauthenticate(*alice.user, GoogleCredential(GoogleToken("bob@example.test")), cb);
    });
    EXPECT_EQ(mismatch.error->code, "user-mismatch");
    // Proving the same account again renews the recent sign-in. The deletion refused above now
    // succeeds without the clock being moved back.
    AuthStatus proven = Await<AuthStatus>([&](auto cb) {
        auth->Reauthenticate(*alice.user, GoogleCredential(GoogleToken("alice@example.test")), cb);
    });
    ASSERT_TRUE(proven.ok());
    ASSERT_TRUE(Await<AuthStatus>([&](auto cb) { auth->DeleteUser(*alice.user, cb); }).ok());

    EXPECT_FALSE(auth->CurrentUser());
    EXPECT_FALSE(identity->VerifyIdToken(serviceToken, alice.user->uid)) << "tokens die with their user";
    SignInResult again = SignIn(GoogleCredential(GoogleToken("alice@example.test")));
    ASSERT_TRUE(again.ok());
    EXPECT_NE(again.user->uid, alice.user->uid) << "a deleted user comes back as a new one";
}

TEST_F(IdentityTest, InjectedErrorsArriveAsGiven) {
    // The fields are code, message and inner errors. The useful message sits one level down, so
    // the test checks that nesting survives delivery.
    AuthError group{
        "aggregate",
        "One or more errors occurred.",
        {{"email-already-in-use", "The email address is already in use by another account.", {}}}};
    // The failure is tied to the named auth operation, so the Google step that supplies the token
    // still completes normally.
    auth->FailNext("SignInWithCredential", group);
    SignInResult r = SignIn(GoogleCredential(GoogleToken("alice@example.test")));
    ASSERT_FALSE(r.ok());
    ASSERT_EQ(r.error->inner.size(), 1u);
    EXPECT_EQ(r.error->inner[0].message, "The email address is already in use by another account.");
    EXPECT_FALSE(auth->CurrentUser());
    EXPECT_TRUE(SignIn(GoogleCredential(GoogleToken("alice@example.test"))).ok())
        << "only the next call fails";
}

TEST_F(IdentityTest, TheAppleSignInPageAnswersThroughTheGameScheme) {
    std::vector<Event> events = RunPage(kSignInPage, PickOutcome::Complete("carol@example.test"));
    // The count is asserted before indexing, since a short list would make the reads below run
    // past its end. In each tuple, element 0 is the event type, 1 its data and 2 its error.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(std::get<0>(events[0]), WebViewEvent::Opened);
    EXPECT_TRUE(std::get<2>(events[0]).empty());
    EXPECT_EQ(std::get<0>(events[1]), WebViewEvent::PageStarted);
    EXPECT_EQ(std::get<0>(events[2]), WebViewEvent::PageLoaded);
    ASSERT_EQ(std::get<0>(events[3]), WebViewEvent::Scheme);
    EXPECT_EQ(std::get<0>(events[4]), WebViewEvent::Closed);
    EXPECT_FALSE(web->isShown());
    const std::string answer = std::get<1>(events[3]);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // answer begins with this prefix.
    EXPECT_EQ(answer.rfind("quillmarch://auth?", 0), 0u);

    const std::string uid = Query(answer, "uid");
    SignInResult r = SignIn(OAuthCredential("apple.com", Query(answer, "idToken"), ""));
    ASSERT_TRUE(r.ok()) << r.error->message;
    EXPECT_EQ(r.user->uid, uid) << "the page's uid is the one the credential step yields";
    EXPECT_EQ(r.user->providerId, "apple.com");
    EXPECT_EQ(identity->scriptedPicker().requests().back().purpose, "sign_in");
}

TEST_F(IdentityTest, AnAppleTokenIsBoundToThePagesNonce) {
    const std::string raw = "raw-nonce-1";
    // The page receives the SHA-256 hex of the nonce, while the credential later carries the raw
    // value. Element 3 is the Scheme event, after Opened, PageStarted and PageLoaded; its text is
    // copied before the temporary list dies.
    const std::string bound = std::get<1>(RunPage(kSignInPage + "?nonce=" + crypto::Sha256Hex(raw),
                                                  PickOutcome::Complete("carol@example.test"))[3]);
    const std::string unbound =
        std::get<1>(RunPage(kSignInPage, PickOutcome::Complete("carol@example.test"))[3]);
    struct Case {
        const char* name;
        std::string answer;
        std::string rawNonce;
        bool ok;
    };
    // The bound token is refused twice before it is accepted with its own nonce, so a failed
    // attempt must not use the token up.
    const std::vector<Case> cases = {
        {"bound, wrong nonce", bound, "raw-nonce-2", false},
        {"bound, no nonce", bound, "", false},
        {"unbound, a nonce", unbound, raw, false},
        {"bound, its nonce", bound, raw, true},
        {"unbound, no nonce", unbound, "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignIn(OAuthCredential("apple.com", Query(c.answer, "idToken"), c.rawNonce)).ok(), c.ok)
            << c.name;
}

TEST_F(IdentityTest, ApplePagesThatDoNotAnswer) {
    auto kinds = [](const std::vector<Event>& events) {
        std::vector<WebViewEvent> out;
        for (auto& e : events) out.push_back(std::get<0>(e));
        return out;
    };
    using E = WebViewEvent;
    EXPECT_EQ(kinds(RunPage(kSignInPage, PickOutcome::Cancel())),
              (std::vector<E>{E::Opened, E::PageStarted, E::PageLoaded, E::Closed}))
        << "the player closes the page";
    EXPECT_EQ(kinds(RunPage(kSignInPage, PickOutcome::Fault("apple id down"))),
              (std::vector<E>{E::Opened, E::PageStarted, E::PageLoaded, E::PageError, E::Closed}));
    // With no Scheme event the callback never closes the view, which is why the list ends without
    // Closed and the test closes the page itself afterwards.
    EXPECT_EQ(kinds(RunPage(kSignInPage, PickOutcome::Complete("carol@example.test"), {"otherscheme"})),
              (std::vector<E>{E::Opened, E::PageStarted, E::PageLoaded, E::PageError}))
        << "a scheme the request does not list is not reported";
    web->Close();
    // Lets the pending close play out before the next page is shown; its event goes to the
    // previous run's list.
    runtime_.RunFrames(2);

    web->FailNextOpen("no network");
    std::vector<Event> failed = RunPage(kSignInPage, std::nullopt);
    // A failed open reports a single Opened event carrying the error, with no page events and no
    // Closed after it.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(std::get<0>(failed[0]), E::Opened);
    EXPECT_EQ(std::get<2>(failed[0]), "no network");
    std::vector<Event> unknown = RunPage("https://quillmarch-auth.example/other.html", std::nullopt);
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_FALSE(std::get<2>(unknown[0]).empty()) << "an unknown page opens with an error";
    EXPECT_TRUE(web->lastRequest()->clearCookies);
}

TEST_F(IdentityTest, TheAppleDeletionPageDeletesTheUser) {
    // Copied out before the page runs, so it can be compared once that user has been deleted.
    const std::string uid = *identity->UidOf("apple", "carol@example.test");
    std::vector<Event> events = RunPage(kDeletePage, PickOutcome::Complete("carol@example.test"));
    ASSERT_EQ(std::get<0>(events[3]), WebViewEvent::Scheme);
    const std::string answer = std::get<1>(events[3]);
    EXPECT_EQ(Query(answer, "action"), "delete");
    EXPECT_EQ(Query(answer, "status"), "success");
    EXPECT_EQ(identity->scriptedPicker().requests().back().purpose, "delete");
    // An empty optional also differs from a string, so this holds whether the account now has no
    // uid or a new one.
    EXPECT_NE(identity->UidOf("apple", "carol@example.test"), uid) << "the old user is gone";

    // Removes the user but not the test account. Carol can therefore still be picked on the page,
    // which then finds no user to delete.
    ASSERT_TRUE(identity->DeleteUser(
        identity->UserOf(*identity->FindTestAccount("apple", "carol@example.test"), false)->accountKey));
    const std::string noUser =
        std::get<1>(RunPage(kDeletePage, PickOutcome::Complete("carol@example.test"))[3]);
    EXPECT_EQ(Query(noUser, "status"), "fail");
    EXPECT_FALSE(Query(noUser, "error").empty());
    // Here a picker fault comes back as a scheme answer with an error value, whereas the sign-in
    // page reports the same fault as a PageError event.
    const std::string faulted = std::get<1>(RunPage(kDeletePage, PickOutcome::Fault("apple id down"))[3]);
    EXPECT_EQ(Query(faulted, "error"), "apple id down");
}

TEST_F(IdentityTest, TheDependencyCheckAnswersItsStatus) {
    LocalFirebaseApp app(0);
    EXPECT_FALSE(app.CreateDefaultInstance()) << "not before a check";
    app.SetDependencyStatus(DependencyStatus::UnavailableMissing);
    DependencyResult missing = Await<DependencyResult>([&](auto cb) { app.CheckAndFixDependencies(cb); });
    EXPECT_EQ(DependencyStatusName(missing.status), "UnavailableMissing");
    // Having run a check is not enough: one that ended in UnavailableMissing still blocks the
    // instance.
    EXPECT_FALSE(app.CreateDefaultInstance());
    // An injected failure arrives in the error field. It affects one check, as the next one
    // succeeds once the status is Available.
    app.FailNextCheck("the check crashed");
    EXPECT_EQ(Await<DependencyResult>([&](auto cb) { app.CheckAndFixDependencies(cb); }).error,
              "the check crashed");
    app.SetDependencyStatus(DependencyStatus::Available);
    EXPECT_TRUE(Await<DependencyResult>([&](auto cb) { app.CheckAndFixDependencies(cb); }).ok());
    EXPECT_TRUE(app.CreateDefaultInstance());
    EXPECT_TRUE(app.DefaultInstanceExists());
}

// The UI's picker answers whenever the player clicks; the sign-in waits for it.
class LaterPicker : public AccountPicker {
  public:
    // Returns without answering and keeps the callback for the test to call. The request is copied
    // so it can be inspected later, and a second Pick would replace both stored values.
    void Pick(const PickRequest& request, std::function<void(const PickOutcome&)> done) override {
        asked = request;
        pending = std::move(done);
    }
    PickRequest asked;
    std::function<void(const PickOutcome&)> pending;
};

TEST_F(IdentityTest, AnInteractivePickerIsAskedInsteadOfTheScript) {
    LaterPicker picker;
    identity->SetInteractivePicker(&picker);
    // Stays empty until the callback runs, which separates "not answered yet" from any real
    // status.
    std::optional<GoogleSignInResult> result;
    google->SignIn([&](const GoogleSignInResult& r) { result = r; });
    // Checked before any frame runs, so SignIn must ask the picker during the call itself.
    ASSERT_TRUE(picker.pending);
    ASSERT_EQ(picker.asked.accounts.size(), 2u) << "the Google accounts only";
    EXPECT_EQ(picker.asked.accounts[0].displayName, "Alice");
    runtime_.RunFrames(100);
    EXPECT_FALSE(result) << "waits for the player";
    picker.pending(PickOutcome::Complete("bob@example.test"));
    picker.pending(PickOutcome::Cancel());  // a second answer is ignored
    runtime_.RunFrames(2);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, GoogleSignInStatus::Completed);
    EXPECT_EQ(result->user.email, "bob@example.test");
    // The picker is a local of this test while identity belongs to the fixture and outlives it, so
    // the pointer is withdrawn before the picker is destroyed. Passing null brings the scripted
    // picker back.
    identity->SetInteractivePicker(nullptr);
    EXPECT_EQ(&identity->picker(), &identity->scriptedPicker());
}

}  // namespace

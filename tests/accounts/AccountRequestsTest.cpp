/*
 * Runs guest and linked sign-in, withdrawal and restore against the fixture's backend and checks
 * both ends: the text map or bool the caller gets back, and the arguments the recorder saw go out.
 * The fixture registers one Google test account, so linked sign-ins use a uid and ID token that
 * the identity service itself issued. Failures are expected as an ERROR_CODE entry in the answer,
 * not as an exception. The order of steps inside a test matters, because each request changes the
 * account or session that the next one meets.
 */
#include <functional>
#include <string>
#include <vector>

#include "accounts/zavod_account.h"
#include "accounts/zavod_account_guest.h"
#include "backend/zavod.h"
#include "services/LocalIdentity.h"
#include "support/BackendFixture.h"

namespace {

using namespace qm;

class AccountRequestsTest : public qmtest::ZavodFixture {
  protected:
    AccountRequestsTest() {
        svc.identity().AddTestAccount({"google", "g-alice", "alice@example.test", "Alice"});
    }

    // The identity user of the test account and a fresh ID token of it, as a Google sign-in
    // that has just succeeded hands them over.
    std::pair<std::string, std::string> IdentityOfAlice() {
        auto& id = svc.identity();
        auto user = id.UserOf(*id.FindTestAccount("google", "alice@example.test"), true);
        return {user->uid, id.IssueIdToken(*user)};
    }
    TextMap SignInAlice() {
        auto [uid, token] = IdentityOfAlice();
        return Run(zavod_account::Sign_in(uid, token));
    }
    // Looks the account up in the backend's own list, not in the client's answer. An unknown
    // openID gives -1, which cannot be confused with the states checked below: 1 while a withdrawn
    // account can still be restored, 2 once it is gone.
    int StateOf(const std::string& openId) {
        for (auto& a : backend().Accounts())
            if (a.openId == openId) return a.state;
        return -1;
    }
};

TEST_F(AccountRequestsTest, LinkedSignInCarriesTheIdTokenAndFindsTheSameAccountAgain) {
    auto [uid, token] = IdentityOfAlice();
    TextMap first = Run(zavod_account::Sign_in(uid, token));
    // Stops here on a failure, because the at() calls below would throw on an answer without those
    // keys. The streamed first["ERROR_CODE"] would insert the key, but gtest evaluates the message
    // only when the assertion fails.
    ASSERT_FALSE(first.contains("ERROR_CODE")) << first["ERROR_CODE"];
    EXPECT_EQ(first.at("nickname"), "unknown") << "a new linked account is never named";
    for (const char* key : {"openID", "uuid", "country", "joinPeriod", "access_token", "refresh_token"})
        EXPECT_TRUE(first.contains(key)) << key;
    EXPECT_EQ(first.at("joinPeriod"), "0") << "numbers come in their text form";
    // Checked before the second sign-in, which adds a request of its own to the recorder.
    ASSERT_EQ(recorder.sent.size(), 1u);
    EXPECT_EQ(recorder.sent[0].args, (std::vector<std::string>{uid, token, "custom"}));

    // This sign-in carries a newly issued token, so an equal openID shows that the account is
    // found by its user and not by the token.
    EXPECT_EQ(SignInAlice().at("openID"), first.at("openID"));
}

TEST_F(AccountRequestsTest, FailuresComeBackAsValuesWithTheirCode) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<TextMap()> call;
        std::string code;
        // True where no answer arrived at all, so ERROR_CODE holds the transport's message and
        // nothing else is in the map. A refusal by the backend also carries the answer's own
        // values, among them ErrorCode.
        bool onlyTheCode;
    };
    // The cases copy uid and token through init-captures, because structured bindings cannot be
    // captured directly by a C++17 lambda.
    auto [uid, token] = IdentityOfAlice();
    std::vector<Case> cases = {
        {"linked sign-in with a uid alone", [] {},
         [&, uid = uid] { return Run(zavod_account::Sign_in(uid, "")); }, "40101", false},
        {"linked sign-in with another user's token", [] {},
         [&, token = token] { return Run(zavod_account::Sign_in("someone-else", token)); }, "40101", false},
        {"guest sign-in refused", [&] { backend().RefuseNext("Account.GuestSignIn", "30000"); },
         [&] { return Run(zavod_account_guest::SignIn()); }, "30000", false},
        {"guest sign-in lost on the way",
         [&] { backend().FaultNext("Account.GuestSignIn", "connection reset"); },
         [&] { return Run(zavod_account_guest::SignIn()); }, "connection reset", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Arms the refusal or fault for the next request of that name, so it has to run just
        // before the call it is meant for.
        c.setUp();
        TextMap answer = c.call();
        EXPECT_EQ(answer["ERROR_CODE"], c.code);
        if (c.onlyTheCode)
            EXPECT_EQ(answer.size(), 1u);
        else
            EXPECT_EQ(answer["ErrorCode"], c.code) << "the answer's values are carried";
    }
    // The sign-ins above all failed, so there is no session here. Both withdrawal calls report
    // failure as a plain false, without a code.
    EXPECT_FALSE(Run(zavod_account::Withdrawal("guest"))) << "no session to withdraw";
    EXPECT_FALSE(Run(zavod_account::WithdrawalRestore("no-such-key")));
}

TEST_F(AccountRequestsTest, ABlockedSignInIsRefusedAndALaterGuestSignInClearsTheBan) {
    backend().RefuseNext("Account.GuestSignIn", "70002");
    TextMap refused = Run(zavod_account_guest::SignIn());
    EXPECT_EQ(refused["ERROR_CODE"], "70002");
    zavod::isBan = true;  // as the sign-in notices set it
    // The refusal armed above was used up by the first sign-in, so this one succeeds, and its
    // success resets isBan.
    EXPECT_FALSE(Run(zavod_account_guest::SignIn()).contains("ERROR_CODE"));
    EXPECT_FALSE(zavod::isBan);
}

TEST_F(AccountRequestsTest, GuestSignInTakesTheClientWhenStartUpHasNotRun) {
    // Puts the client back to its state before start-up; the sign-in has to fetch the instance
    // itself. The count of 1 below shows that fetching it is not counted as a backend call.
    zavod::plugin = nullptr;
    EXPECT_FALSE(Run(zavod_account_guest::SignIn()).contains("ERROR_CODE"));
    EXPECT_EQ(zavod::plugin, services::Plugin::GetInstance());
    EXPECT_EQ(zavod::CallCount(), 1);
}

TEST_F(AccountRequestsTest, WithdrawalPeriodsAndRestore) {
    // A guest goes at once and for good.
    std::string guestId = SignInGuest().at("openID");
    EXPECT_TRUE(Run(zavod_account::Withdrawal("guest")));
    EXPECT_EQ(recorder.sent.back().args, std::vector<std::string>{"0"});
    EXPECT_EQ(StateOf(guestId), 2);

    // A linked account keeps a period, during which its sign-in is refused with a key that
    // restores it.
    std::string aliceId = SignInAlice().at("openID");
    // The login type decides the period that is sent: "guest" sends "0" and the account ends in
    // state 2, while "google" sends "2000" and it stays restorable in state 1.
    EXPECT_TRUE(Run(zavod_account::Withdrawal("google")));
    EXPECT_EQ(recorder.sent.back().args, std::vector<std::string>{"2000"});
    EXPECT_EQ(StateOf(aliceId), 1);
    TextMap refused = SignInAlice();
    // Both checks must stop the test, since the restore below needs the key that this refusal
    // carries.
    ASSERT_EQ(refused["ERROR_CODE"], "30007");
    ASSERT_TRUE(refused.contains("WithdrawalKey"));
    EXPECT_TRUE(Run(zavod_account::WithdrawalRestore(refused.at("WithdrawalKey"))));
    EXPECT_EQ(SignInAlice().at("openID"), aliceId);

    // The sign-in just before provides the session this withdrawal needs. It sends "0" for a
    // linked account too, so Alice goes straight to state 2 with no period.
    EXPECT_TRUE(Run(zavod_account::Withdrawal_imediately()));
    EXPECT_EQ(recorder.sent.back().args, std::vector<std::string>{"0"});
    EXPECT_EQ(StateOf(aliceId), 2);
}

TEST_F(AccountRequestsTest, NoTokenUidOrAnswerValueReachesTheLog) {
    std::vector<std::string> secrets;
    auto [uid, token] = IdentityOfAlice();
    secrets.insert(secrets.end(), {uid, token});
    // Collects whichever of these values an answer holds. Refused answers lack most of them, hence
    // the contains test.
    auto keep = [&](const TextMap& answer) {
        for (const char* key :
             {"openID", "uuid", "access_token", "refresh_token", "linkedID", "WithdrawalKey"})
            if (answer.contains(key)) secrets.push_back(answer.at(key));
    };
    keep(SignInGuest());
    keep(Run(zavod_account::Sign_in(uid, token)));
    // Withdraws the account so that the next sign-in is refused with a WithdrawalKey, which brings
    // that key into the list as well.
    EXPECT_TRUE(Run(zavod_account::Withdrawal("apple")));
    TextMap refused = Run(zavod_account::Sign_in(uid, token));
    keep(refused);
    EXPECT_TRUE(Run(zavod_account::WithdrawalRestore(refused["WithdrawalKey"])));
    keep(Run(zavod_account::Sign_in(uid, "forged-token-0000")));

    // Guards the last check against passing for lack of input: with few or no values collected, no
    // log line could hold one. The check for the success line does the same for the log itself.
    ASSERT_GE(secrets.size(), 10u);
    EXPECT_TRUE(engine::LogContains("ZAVOD CUSTOM LINK LOGIN SUCCESS")) << "debug lines do reach the log";
    EXPECT_EQ(LogLinesHolding(secrets), std::vector<std::string>{});
}

}  // namespace

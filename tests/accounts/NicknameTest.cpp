// The nickname requests against the backend stand-in: the existence check and its failure
// rule, the put and its refusal, the read, and the error-code debug lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/RankFixture.h"
#include "accounts/zavod_nickname.h"
#include "backend/zavod.h"
#include "core/tool.h"
#include "services/LocalPlugin.h"
#include "support/BackendFixture.h"

using namespace qm;

namespace {

// Every test starts signed out, so it calls SignInGuest first. A name becomes taken only through a
// second guest on the same backend.
class NicknameTest : public qmtest::ZavodFixture {
  protected:
    // Another device's guest that takes `name`, so the name is borne by someone else.
    void NameTakenElsewhere(const std::string& name) {
        // This plugin shares the backend but has its own device id, so its guest is a different
        // account. The put is sent from inside the sign-in's answer and so cannot go out before
        // the account exists. The callbacks hold `other` and `done` by reference, so both must
        // outlive the frames below.
        services::LocalPlugin other(backend(), {"other-device", 0.0});
        bool done = false;
        other.Account().GuestSignIn([&](const services::Answer&) {
            other.Account().NicknamePut(name, true, [&](const services::Answer&) { done = true; });
        });
        // Answers arrive as frames run. The loop stops at the first frame that brings the put's
        // answer and gives up after 30.
        for (int i = 0; i < 30 && !done; ++i) runtime.Frame();
        ASSERT_TRUE(done);
    }
    // Compares whole lines and searches all the ring still holds, so a match may come from an
    // earlier step of the same test.
    bool RingHas(const std::string& line) {
        for (auto& l : tool::messages())
            if (l == line) return true;
        return false;
    }
};

TEST_F(NicknameTest, ExistenceCheckAnswersTrueForATakenNameAndForAFailedCheck) {
    SignInGuest();
    NameTakenElsewhere("taken");
    struct Case {
        const char* name;
        const char* refuse;  // refusal code of the check, or null
        bool duplicate;
    };
    // The name "unknown" counts as a duplicate although nobody took it. "free" appears twice: the
    // plain check answers false, the refused one true, so a check that fails blocks the name
    // instead of letting it through.
    for (const Case& c : {Case{"free", nullptr, false}, Case{"taken", nullptr, true},
                          Case{"unknown", nullptr, true}, Case{"free", "50001", true}}) {
        SCOPED_TRACE(std::string(c.name) + (c.refuse ? " refused" : ""));
        // The refusal applies to the next such request, so it is set just before the check that
        // should meet it.
        if (c.refuse) backend().RefuseNext("Account.NicknameExists", c.refuse);
        EXPECT_EQ(Run(zavod_nickname::IsDuplicateNickname(c.name)), c.duplicate);
    }
    EXPECT_TRUE(RingHas("Fail : 50001")) << "a refused check writes its error-code line";
    // A lost request has no refusal code to print, so its line carries the name instead.
    backend().FaultNext("Account.NicknameExists", "lost");
    EXPECT_TRUE(Run(zavod_nickname::IsDuplicateNickname("free")));
    EXPECT_TRUE(RingHas("DUPLICATE NICKNAME FAIL : free"));
}

TEST_F(NicknameTest, PutNamesTheAccountOnlyWhenTheBackendTakesTheName) {
    SignInGuest();
    NameTakenElsewhere("taken");
    Run(zavod_nickname::SetNickname("knight"));
    EXPECT_EQ(zavod::nickname(), "knight");
    EXPECT_EQ(Run(zavod_nickname::GetNickname()), "knight");

    Run(zavod_nickname::SetNickname("taken"));
    EXPECT_EQ(zavod::nickname(), "knight") << "a refused name leaves the session's nickname";
    // The recorded request shows that the name reached the backend and was refused there, not
    // stopped beforehand.
    EXPECT_EQ(recorder.sent.back().args, std::vector<std::string>{"taken"});

    backend().FaultNext("Account.NicknamePut", "lost");
    Run(zavod_nickname::SetNickname("other"));
    EXPECT_EQ(zavod::nickname(), "knight");
    EXPECT_TRUE(RingHas("Fail 2"));

    backend().FaultNext("Account.NicknameGet", "lost");
    // A failed read gives an empty string, not the nickname "knight" that the session still holds.
    EXPECT_EQ(Run(zavod_nickname::GetNickname()), "");
    EXPECT_TRUE(RingHas("Fail 1"));
}

TEST_F(NicknameTest, ErrorCodeLines) {
    struct Case {
        const char* code;
        const char* line;
    };
    for (const Case& c : {Case{"30007", "withdraw"}, Case{"70002", "BlockKey : 70002"},
                          Case{"10008", "BlockKey : 10008"}, Case{"40902", "Fail : 40902"}}) {
        // The line is written before the call returns, so the newest ring entry belongs to this
        // code. One code gives a bare word, two share the BlockKey prefix, and 40902 gets the
        // general "Fail : " form.
        zavod::Check_errorCode(c.code);
        EXPECT_EQ(tool::messages().back(), c.line);
    }
}

// A rename removes the records under the old name from every board before the put, and a
// refused name still removes them.
class RenameTest : public qmtest::RankFixture {};

TEST_F(RenameTest, RecordsGoBeforeThePutWhetherOrNotTheNameIsTaken) {
    services::LocalPlugin other(backend(), {"other-device", 0.0});
    bool taken = false;
    other.Account().GuestSignIn([&](const services::Answer&) {
        other.Account().NicknamePut("taken", true, [&](const services::Answer&) { taken = true; });
    });
    for (int i = 0; i < 30 && !taken; ++i) runtime.Frame();
    ASSERT_TRUE(taken);

    qmtest::RecordingPlugin accountCalls(spy);
    zavod::plugin = &accountCalls;
    struct Case {
        const char* name;
        const char* nicknameAfter;
    };
    // The refused name comes first and leaves "alice" in place, so both cases delete records under
    // "alice".
    for (const Case& c : {Case{"taken", "alice"}, Case{"knight", "knight"}}) {
        SCOPED_TRACE(c.name);
        // Read before the change, because a successful rename replaces the nickname that the
        // deletes must have used.
        const std::string before = zavod::nickname();
        // Both recorders are emptied so that the delete count and `sent[0]` refer to this case
        // alone. The call counter runs on, which is why it is compared by difference.
        spy.sent.clear();
        accountCalls.sent.clear();
        const int countBefore = zavod::CallCount();
        Run(zavod_nickname::ChangeNickname(c.name));
        auto deletes = spy.Of("Delete");
        ASSERT_EQ(deletes.size(), 11u) << "every board of the test flavour";
        for (auto& d : deletes) EXPECT_TRUE(d.ends_with(" " + before)) << d;
        ASSERT_EQ(accountCalls.Calls(), std::vector<std::string>{"NicknamePut"});
        // The counter includes the put itself: 11 deletes plus 1 makes 12. From a start of 20 the
        // put would see 32, while a put sent first would see 21.
        EXPECT_EQ(accountCalls.sent[0].countAtSend, countBefore + 12) << "the put follows the 11 deletes";
        EXPECT_EQ(zavod::nickname(), c.nicknameAfter);
    }
}

}  // namespace

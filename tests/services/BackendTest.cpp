/*
 * Runs the local backend as two devices see it: sign-in, storage, currencies, inbox, coupons,
 * leaderboard, nicknames and withdrawal. Requests go from a LocalPlugin to the shared
 * LocalBackend, which checks linked sign-ins against the LocalIdentity, and answers come back
 * through callbacks on a later frame. Start has to come after a test has written its seed, since
 * the seed is read when the database is made. Most checks pair an answer with a second request, to
 * show what was really stored.
 */
#include <filesystem>

#include "ServiceFixture.h"
#include "services/LocalBackend.h"
#include "services/LocalIdentity.h"
#include "services/LocalPlugin.h"

namespace {

using services::Answer;
using services::AnswerCallback;
using services::ItemModel;
using services::LocalBackend;
using services::LocalPlugin;
namespace ec = services::ErrorCode;

// Keeps one identity service, one backend and two devices, with helpers that send one request and
// run frames until its answer is there.
class BackendTest : public svctest::ServiceTest {
  protected:
    BackendTest() : identity(services::IdentityOptions{dataDir(), ""}) {
        // The two accounts that linked sign-ins and seeds can refer to by email.
        identity.AddTestAccount({"google", "sub-alice", "alice@example.test", "Alice"});
        identity.AddTestAccount({"google", "sub-bob", "bob@example.test", "Bob"});
    }

    // Opens the backend (after a test wrote its seed) and two devices on it.
    void Start() {
        // The plugins refer to the backend and the backend to the identity, so they are built in
        // this order; calling Start again after resetting them reopens the same data directory.
        backend = std::make_unique<LocalBackend>(services::BackendOptions{dataDir()}, &identity);
        // The device name is what a guest account is bound to, and the "guest_device" of a seed
        // matches it.
        a = std::make_unique<LocalPlugin>(*backend, services::PluginOptions{"device-a", 0});
        b = std::make_unique<LocalPlugin>(*backend, services::PluginOptions{"device-b", 0});
    }

    Answer Guest(LocalPlugin& p) {
        return AwaitAnswer([&](AnswerCallback cb) { p.Account().GuestSignIn(std::move(cb)); });
    }
    // The uid and a fresh identity ID token of a test account's user.
    std::pair<std::string, std::string> UserToken(const std::string& email) {
        // The account found is dereferenced at once, so the email must be one added in the
        // constructor.
        auto user = identity.UserOf(*identity.FindTestAccount("google", email), true);
        // A new token is issued on each call, which tests rely on after moving the clock past the
        // life of an earlier one.
        return {user->uid, identity.IssueIdToken(*user)};
    }
    Answer Link(LocalPlugin& p, const std::string& uid, const std::string& token) {
        return AwaitAnswer([&](AnswerCallback cb) {
            p.Account().CustomLink(uid, token, std::string(services::Configure::PN_ACCOUNT_LINK),
                                   std::move(cb));
        });
    }
    // Sets each listed balance to the given amount, replacing what was there.
    Answer Put(LocalPlugin& p, std::vector<ItemModel> items) {
        return AwaitAnswer(
            [&](AnswerCallback cb) { p.CurrencyManager().Put(std::move(items), std::move(cb)); });
    }
    // Adds to the balances. With the default empty id every call is applied; with an id, a repeat
    // of the same charge is recognised.
    Answer Charge(LocalPlugin& p, std::vector<ItemModel> items, std::string requestId = "") {
        return AwaitAnswer([&](AnswerCallback cb) {
            p.CurrencyManager().Charge(std::move(items), std::move(requestId), std::move(cb));
        });
    }
    // A currency never held answers 0, so the -1 appears only when the answer carries no amount at
    // all.
    int64_t Amount(LocalPlugin& p, const std::string& code) {
        Answer r = AwaitAnswer([&](AnswerCallback cb) { p.CurrencyGet(code, std::move(cb)); });
        EXPECT_TRUE(r.ok()) << r.error;
        return r.values.value("amount", int64_t{-1});
    }
    Answer Nick(LocalPlugin& p, const std::string& name) {
        return AwaitAnswer([&](AnswerCallback cb) { p.Account().NicknamePut(name, true, std::move(cb)); });
    }

    // Members are destroyed in reverse order, so the devices go first, then the backend, then the
    // identity they depend on.
    services::LocalIdentity identity;
    std::unique_ptr<LocalBackend> backend;
    std::unique_ptr<LocalPlugin> a, b;
};

// A callback never runs inside the call that started it, so callers can finish their own set-up
// first. Each stage raises the same counter, which also shows that no answer comes twice.
TEST_F(BackendTest, AnswersComeOnALaterFrameAfterTheDelayAndCanBeHeldBack) {
    Start();
    int answers = 0;
    a->Account().GuestSignIn([&](const Answer&) { ++answers; });
    EXPECT_EQ(answers, 0) << "never inside the call";
    runtime_.Frame();
    EXPECT_EQ(answers, 1) << "delay 0: the next frame";

    a->delivery().SetDelay(0.5);
    a->Account().NicknameGet([&](const Answer&) { ++answers; });
    // 29/60 s is about 0.483 s, just under the delay; two more frames make about 0.517 s, just
    // over it.
    runtime_.RunFrames(29);  // 29/60 s
    EXPECT_EQ(answers, 1);
    runtime_.RunFrames(2);
    EXPECT_EQ(answers, 2) << "after half a second of real time";

    // With the delay back at 0, only the hold can keep the next answer away.
    a->delivery().SetDelay(0);
    a->delivery().Hold();
    a->Storage().Save("k", "v", false, [&](const Answer&) { ++answers; });
    runtime_.RunFrames(300);
    EXPECT_EQ(answers, 2) << "held back";
    EXPECT_EQ(a->delivery().pending(), 1u);
    a->delivery().Release();
    runtime_.RunFrames(5);
    EXPECT_EQ(answers, 3) << "released, delivered once";
}

TEST_F(BackendTest, ASessionReadsAndChangesOnlyItsOwnStorageAndBalances) {
    Start();
    // Two devices without a linked user get two separate guest accounts.
    Answer ga = Guest(*a), gb = Guest(*b);
    ASSERT_TRUE(ga.ok() && gb.ok());
    EXPECT_NE(ga.values["openID"], gb.values["openID"]);

    ASSERT_TRUE(
        AwaitAnswer([&](AnswerCallback cb) { a->Storage().Save("player_stats", "A-only", false, cb); }).ok());
    ASSERT_TRUE(Put(*a, {{"GE", 500}, {"DI", 7}}).ok());

    Answer load = AwaitAnswer([&](AnswerCallback cb) { b->Storage().Load("player_stats", cb); });
    ASSERT_TRUE(load.ok());
    // A key that holds nothing is a successful load without a StorageValue, not an error.
    EXPECT_FALSE(load.values.contains("StorageValue")) << "B sees no value under A's key";
    EXPECT_EQ(Amount(*b, "GE"), 0);
    Answer all = AwaitAnswer([&](AnswerCallback cb) { b->CurrencyAll(cb); });
    // Balances of 0 are not listed, so an account that was given nothing has an empty list.
    EXPECT_TRUE(all.values["items"].empty());

    // B writing and deleting the same key leaves A's value alone.
    ASSERT_TRUE(
        AwaitAnswer([&](AnswerCallback cb) { b->Storage().Save("player_stats", "B", false, cb); }).ok());
    ASSERT_TRUE(AwaitAnswer([&](AnswerCallback cb) { b->Storage().Delete("player_stats", cb); }).ok());
    ASSERT_TRUE(Put(*b, {{"GE", 1}}).ok());
    // Loaded again after B used the same key and currency, to show that both are kept per account.
    load = AwaitAnswer([&](AnswerCallback cb) { a->Storage().Load("player_stats", cb); });
    EXPECT_EQ(load.values.value("StorageValue", ""), "A-only");
    EXPECT_EQ(Amount(*a, "GE"), 500);
    EXPECT_EQ(Amount(*a, "DI"), 7);
}

TEST_F(BackendTest, CallsWithoutAValidSessionAreRefused) {
    Start();
    // Gives the device a session text that the backend never issued.
    a->ForgeSessionForTest("zat-made-up");
    // Wraps calls of different shapes in one signature, so that one loop can hold them all to the
    // same refusal.
    const std::vector<std::pair<const char*, std::function<void(AnswerCallback)>>> calls = {
        {"storage load", [&](AnswerCallback cb) { a->Storage().Load("k", cb); }},
        {"storage save", [&](AnswerCallback cb) { a->Storage().Save("k", "v", false, cb); }},
        {"balances", [&](AnswerCallback cb) { a->CurrencyAll(cb); }},
        {"charge",
         [&](AnswerCallback cb) {
             a->CurrencyManager().Charge({{"GE", 5}}, "", cb);
         }},
        {"nickname", [&](AnswerCallback cb) { a->Account().NicknamePut("x", true, cb); }},
        {"inbox", [&](AnswerCallback cb) { a->Inbox().Items("POST", cb); }},
        {"coupon", [&](AnswerCallback cb) { a->Coupon().Use("C", cb); }},
        {"record", [&](AnswerCallback cb) { a->Leaderboard().Record("T", "x", 1, "", cb); }},
        {"withdrawal", [&](AnswerCallback cb) { a->Account().WithDrawal(0, cb); }},
    };
    for (auto& [name, call] : calls) {
        Answer r = AwaitAnswer(call);
        EXPECT_FALSE(r.ok()) << name;
        EXPECT_EQ(r.error, ec::kNoSession) << name;
        // A refusal made by the backend carries its code in the answer body as well as in the
        // error.
        EXPECT_EQ(r.values.value("ErrorCode", ""), ec::kNoSession) << name;
    }
    // None of the refused calls may create an account as a side effect.
    EXPECT_TRUE(backend->Accounts().empty());
}

TEST_F(BackendTest, ALinkedSignInNeedsAnUnexpiredTokenIssuedForThatUser) {
    Start();
    auto [aliceUid, aliceToken] = UserToken("alice@example.test");
    auto [bobUid, bobToken] = UserToken("bob@example.test");
    auto alice = identity.UserOf(*identity.FindTestAccount("google", "alice@example.test"), false);
    // Belongs to the right person but comes from the sign-in provider, so it shows that the kind
    // of token matters and not just whose it is.
    const std::string providerToken =
        identity.IssueProviderToken(*identity.FindTestAccount("google", "alice@example.test"), "");

    struct Case {
        const char* name;
        std::string uid;
        // A function rather than a text, so a token is made only when its case is reached; the
        // last case depends on this.
        std::function<std::string()> token;
    };
    const std::vector<Case> refused = {
        {"forged token", aliceUid, [] { return std::string("fid-") + std::string(64, 'a'); }},
        {"another user's token", aliceUid, [&] { return bobToken; }},
        {"token for a made-up uid", "0123456789abcdef0123456789ab", [&] { return aliceToken; }},
        {"the provider's token instead of the service's", aliceUid, [&] { return providerToken; }},
        {"no token", aliceUid, [] { return std::string(); }},
        {"expired token", aliceUid,
         [&] {
             // Issues the token and then moves the clock 3601 s on, one second past an hour. This
             // also ages the tokens made earlier, so the case has to stay last, or the others
             // could be refused for their age instead of the reason they name.
             std::string t = identity.IssueIdToken(*alice);
             engine::DeviceClock::Set(engine::DeviceClock::UtcNowMs() + 3601 * 1000);
             return t;
         }},
    };
    for (const auto& c : refused) {
        // The uid and the token are passed separately and must belong together; Bob's valid token
        // does not open Alice's account.
        Answer r = Link(*a, c.uid, c.token());
        EXPECT_EQ(r.error, ec::kTokenRefused) << c.name;
        EXPECT_FALSE(a->signedIn()) << c.name;
    }
    EXPECT_TRUE(backend->Accounts().empty()) << "no refused sign-in makes an account";

    // The right token signs in; the same user on another device reaches the same account.
    Answer first = Link(*a, aliceUid, identity.IssueIdToken(*alice));
    ASSERT_TRUE(first.ok()) << first.error;
    // A new account has this placeholder as its nickname until one is put.
    EXPECT_EQ(first.values["nickname"], "unknown");
    Answer again = Link(*b, aliceUid, identity.IssueIdToken(*alice));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.values["openID"], first.values["openID"]);

    // A deleted user's token no longer signs in.
    std::string beforeDelete = identity.IssueIdToken(*alice);
    ASSERT_TRUE(identity.DeleteUser(alice->accountKey));
    EXPECT_EQ(Link(*a, aliceUid, beforeDelete).error, ec::kTokenRefused);
}

TEST_F(BackendTest, ACouponUsedTwicePaysOnce) {
    WriteDataFile(LocalBackend::kSeedFileName, R"({
        "coupons": [{"code": "WELCOME", "items": [{"item_code": "1", "item_count": 250.9}]}]})");
    Start();
    ASSERT_TRUE(Guest(*a).ok());
    ASSERT_TRUE(Guest(*b).ok());
    // The game pays what an accepted coupon lists; a refused one pays nothing.
    auto useAndPay = [&](LocalPlugin& p) {
        Answer r = AwaitAnswer([&](AnswerCallback cb) { p.Coupon().Use("WELCOME", cb); });
        if (r.ok()) {
            // The fraction is cut off before paying: 250.9 is charged as 250.
            for (auto& item : r.values["Items"])
                EXPECT_TRUE(Charge(p, {{"GE", std::trunc(item["item_count"].get<double>())}}).ok());
        }
        return r;
    };
    Answer first = useAndPay(*a);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.values["Items"][0]["item_code"], "1");
    // The second use is refused, so the helper makes no charge and the balance below stays at 250.
    EXPECT_EQ(useAndPay(*a).error, ec::kAlreadyUsed);
    EXPECT_EQ(Amount(*a, "GE"), 250);
    EXPECT_TRUE(useAndPay(*b).ok()) << "once per account, not once in all";
    Answer unknown = AwaitAnswer([&](AnswerCallback cb) { a->Coupon().Use("welcome", cb); });
    EXPECT_EQ(unknown.error, ec::kNoCoupon) << "codes are compared as typed";
}

// A claim only hands out the list of items, and the game pays them with a charge of its own.
// Paying once therefore depends on exactly one of two overlapping claims being accepted.
TEST_F(BackendTest, AMailConsumedTwiceAtOncePaysOnce) {
    WriteDataFile(LocalBackend::kSeedFileName, R"({
        "accounts": [{"id": "alice", "linked": {"provider": "google", "email": "alice@example.test"}}],
        "mails": [{"account": "alice", "table": "POST", "item_key": "m1",
                   "items": [{"item_code": "1", "item_count": 50}]}]})");
    Start();
    // The mail is seeded for the account linked to this email, so the device has to sign in as
    // that user to see it.
    auto [uid, token] = UserToken("alice@example.test");
    ASSERT_TRUE(Link(*a, uid, token).ok());

    // Two claims before either hears back.
    std::optional<Answer> first, second;
    // Both requests leave before a frame runs, so the second is made without knowing the outcome
    // of the first.
    a->Inbox().ConsumeItem("m1", [&](const Answer& r) { first = r; });
    a->Inbox().ConsumeItem("m1", [&](const Answer& r) { second = r; });
    // Waits for both answers; reading an optional that is still empty would be undefined.
    ASSERT_TRUE(runtime_.RunUntil([&] { return first && second; }, 5));
    ASSERT_TRUE(first->ok());
    ASSERT_EQ(first->values["Items"].size(), 1u);
    ASSERT_TRUE(Charge(*a, {{"GE", first->values["Items"][0]["item_count"].get<double>()}}).ok());
    EXPECT_EQ(second->error, ec::kAlreadyUsed);
    EXPECT_EQ(Amount(*a, "GE"), 50);
    Answer count = AwaitAnswer([&](AnswerCallback cb) { a->Inbox().Count("POST", cb); });
    // A consumed mail no longer counts.
    EXPECT_EQ(count.values["Count"], 0);

    // Another account cannot even see the mail.
    ASSERT_TRUE(Guest(*b).ok());
    Answer foreign = AwaitAnswer([&](AnswerCallback cb) { b->Inbox().Show("m1", cb); });
    // The answer is the same as for a mail that does not exist, not a refusal for lack of rights.
    EXPECT_EQ(foreign.error, ec::kNotFound);
}

TEST_F(BackendTest, AnOlderSessionIsRefusedOnceItsAccountSignsInAgain) {
    Start();
    auto [uid, token] = UserToken("alice@example.test");
    ASSERT_TRUE(Link(*a, uid, token).ok());
    ASSERT_TRUE(Put(*a, {{"GE", 30}}).ok());
    // The same user signs in on the second device, which ends the session of the first.
    ASSERT_TRUE(Link(*b, uid, UserToken("alice@example.test").second).ok());

    // Each call takes the device as an argument and changes something or reads something, so the
    // list covers both kinds.
    const std::vector<std::pair<const char*, std::function<void(LocalPlugin&, AnswerCallback)>>> calls = {
        {"balances", [](LocalPlugin& p, AnswerCallback cb) { p.CurrencyAll(cb); }},
        {"charge",
         [](LocalPlugin& p, AnswerCallback cb) {
             p.CurrencyManager().Charge({{"GE", 5}}, "", cb);
         }},
        {"storage save", [](LocalPlugin& p, AnswerCallback cb) { p.Storage().Save("k", "old", false, cb); }},
        {"nickname", [](LocalPlugin& p, AnswerCallback cb) { p.Account().NicknamePut("Older", true, cb); }},
        {"withdrawal", [](LocalPlugin& p, AnswerCallback cb) { p.Account().WithDrawal(0, cb); }},
    };
    for (auto& [name, call] : calls)
        EXPECT_EQ(AwaitAnswer([&](AnswerCallback cb) { call(*a, cb); }).error, ec::kNoSession) << name;
    // An accepted charge would have made this 35, and an accepted withdrawal would have ended the
    // account.
    EXPECT_EQ(Amount(*b, "GE"), 30)
        << "the newest session works, and nothing of the older one was carried out";
    // The save from the older session must not have stored its key either.
    EXPECT_EQ(
        AwaitAnswer([&](AnswerCallback cb) { b->Storage().Load("k", cb); }).values.count("StorageValue"), 0u);

    // Signing in again on the first device ends the second device's session in turn.
    ASSERT_TRUE(Link(*a, uid, UserToken("alice@example.test").second).ok());
    EXPECT_EQ(AwaitAnswer([&](AnswerCallback cb) { b->CurrencyAll(cb); }).error, ec::kNoSession);
    EXPECT_EQ(Amount(*a, "GE"), 30);
}

TEST_F(BackendTest, ConsumingSeveralMailsIsAllOrNothing) {
    WriteDataFile(LocalBackend::kSeedFileName, R"({
        "accounts": [{"id": "g", "guest_device": "device-a"}],
        "mails": [{"account": "g", "table": "POST", "item_key": "m1", "items": [{"item_code": "1", "item_count": 5}]},
                  {"account": "g", "table": "POST", "item_key": "m2", "items": [{"item_code": "2", "item_count": 6}],
                   "messages": [{"language": "en", "title": "T", "content": "C"}]}]})");
    Start();
    ASSERT_TRUE(Guest(*a).ok());
    Answer list = AwaitAnswer([&](AnswerCallback cb) { a->Inbox().Items("POST", cb); });
    ASSERT_EQ(list.values["Items"].size(), 2u);
    EXPECT_EQ(list.values["Items"][1]["Messages"][0]["title"], "T");
    // The seed gives no expiry, and the mail then lasts 30 days, 2,592,000 s. One second less is
    // accepted because time passes between the seeding and the listing.
    const int expireSec = list.values["Items"][0]["ExpireSec"];
    EXPECT_GE(expireSec, 30 * 86400 - 1);
    EXPECT_LE(expireSec, 30 * 86400);

    ASSERT_TRUE(AwaitAnswer([&](AnswerCallback cb) { a->Inbox().ConsumeItem("m1", cb); }).ok());
    // The unused mail is named first on purpose: consuming one by one would take m2 before failing
    // on m1.
    Answer both = AwaitAnswer([&](AnswerCallback cb) { a->Inbox().ConsumeMultiItem({"m2", "m1"}, cb); });
    EXPECT_EQ(both.error, ec::kAlreadyUsed);
    Answer count = AwaitAnswer([&](AnswerCallback cb) { a->Inbox().Count("POST", cb); });
    EXPECT_EQ(count.values["Count"], 1) << "m2 was not consumed by the refused request";
    Answer m2 = AwaitAnswer([&](AnswerCallback cb) { a->Inbox().ConsumeMultiItem({"m2"}, cb); });
    ASSERT_TRUE(m2.ok());
    // m2 is still whole and can be claimed by itself.
    EXPECT_EQ(m2.values["Items"][0]["item_count"], 6);
}

TEST_F(BackendTest, RefusedCurrencyChangesChangeNothing) {
    Start();
    ASSERT_TRUE(Guest(*a).ok());
    // The starting balances that each refused change has to leave as they are.
    ASSERT_TRUE(Put(*a, {{"GE", 10}, {"DI", 3}}).ok());
    struct Case {
        const char* name;
        std::function<void(AnswerCallback)> call;
        std::string_view code;
    };
    // The lists put a valid entry first, so a change applied entry by entry would show up in a
    // balance. The overflow case adds 10 + 2147483640 = 2147483650, three above the 32-bit maximum
    // of 2147483647. XX holds the account flag, which a client may neither lower nor raise.
    const std::vector<Case> cases = {
        {"subtraction below zero", [&](AnswerCallback cb) { a->CurrencySubtract("GE", 11, cb); },
         ec::kInsufficient},
        {"subtraction of a currency never held", [&](AnswerCallback cb) { a->CurrencySubtract("BU", 1, cb); },
         ec::kInsufficient},
        {"subtraction of 0", [&](AnswerCallback cb) { a->CurrencySubtract("GE", 0, cb); }, ec::kBadRequest},
        {"negative subtraction", [&](AnswerCallback cb) { a->CurrencySubtract("GE", -5, cb); },
         ec::kBadRequest},
        {"a code that is not two letters", [&](AnswerCallback cb) { a->CurrencySubtract("gem", 1, cb); },
         ec::kBadRequest},
        {"a charge list with one bad amount",
         [&](AnswerCallback cb) {
             a->CurrencyManager().Charge({{"GE", 5}, {"DI", 0}}, "", cb);
         },
         ec::kBadRequest},
        {"a charge above the 32-bit limit",
         [&](AnswerCallback cb) {
             a->CurrencyManager().Charge({{"DI", 1}, {"GE", 2147483640}}, "", cb);
         },
         ec::kOverflow},
        {"a negative put",
         [&](AnswerCallback cb) {
             a->CurrencyManager().Put({{"GE", 20}, {"DI", -1}}, cb);
         },
         ec::kBadRequest},
        {"clearing the account flag",
         [&](AnswerCallback cb) {
             a->CurrencyManager().Put({{"XX", 0}}, cb);
         },
         ec::kForbidden},
        {"raising the account flag",
         [&](AnswerCallback cb) {
             a->CurrencyManager().Charge({{"XX", 1}}, "", cb);
         },
         ec::kForbidden},
    };
    for (const auto& c : cases) {
        Answer r = AwaitAnswer(c.call);
        EXPECT_EQ(r.error, c.code) << c.name;
        // Both balances are read after each case, so a partial change is pinned to the case that
        // made it.
        EXPECT_EQ(Amount(*a, "GE"), 10) << c.name;
        EXPECT_EQ(Amount(*a, "DI"), 3) << c.name;
    }
    // Takes exactly what is there; the case above with 11 was one too many.
    Answer last = AwaitAnswer([&](AnswerCallback cb) { a->CurrencySubtract("GE", 10, cb); });
    ASSERT_TRUE(last.ok());
    EXPECT_EQ(last.values["amount"], 0) << "down to zero is fine";
}

// A flagged account signs in, so that the game can read its flag and stop there; its flag is
// all it can read, and every other request is refused with the block key.
TEST_F(BackendTest, AFlaggedAccountSignsInAndReadsOnlyItsFlag) {
    // Two ways to flag an account: the "flagged" field, which reads back as XX 1, and a balance of
    // XX given directly.
    WriteDataFile(LocalBackend::kSeedFileName, R"({"accounts": [
        {"id": "g", "guest_device": "device-a", "flagged": true, "balances": {"GE": 500}},
        {"id": "l", "linked": {"provider": "google", "email": "alice@example.test"}, "balances": {"XX": 3}}]})");
    Start();
    ASSERT_TRUE(Guest(*a).ok());
    EXPECT_TRUE(a->signedIn());
    auto [uid, token] = UserToken("alice@example.test");
    ASSERT_TRUE(Link(*b, uid, token).ok()) << "a flag balance above 0 flags the same way";
    EXPECT_EQ(Amount(*a, "XX"), 1);
    EXPECT_EQ(Amount(*b, "XX"), 3);

    // The list is filtered instead of refused, so the game can find the flag without naming it.
    Answer all = AwaitAnswer([&](AnswerCallback cb) { a->CurrencyAll(std::move(cb)); });
    ASSERT_TRUE(all.ok());
    ASSERT_EQ(all.values["items"].size(), 1u) << "the flag, not the gems";
    EXPECT_EQ(all.values["items"][0]["currency"], "XX");

    // The entries are awaited one after the other in the order written, and each is a different
    // kind of request.
    const Answer refused[] = {
        AwaitAnswer([&](AnswerCallback cb) { a->CurrencyGet("GE", std::move(cb)); }),
        Charge(*a, {{"GE", 10}}),
        Nick(*a, "flagged"),
        AwaitAnswer([&](AnswerCallback cb) { a->Storage().Save("quest", "{}", false, std::move(cb)); }),
    };
    for (const Answer& r : refused) {
        EXPECT_EQ(r.error, ec::kBlocked);
        // The block key comes with each refusal, whatever was asked.
        EXPECT_FALSE(r.values.value("BlockKey", "").empty());
    }
    // Sign-in found the two seeded accounts instead of making a new one for a flagged user.
    EXPECT_EQ(backend->Accounts().size(), 2u) << "no new account instead";
}

TEST_F(BackendTest, LeaderboardRecordsBelongToTheirPoster) {
    Start();
    ASSERT_TRUE(Guest(*a).ok());
    ASSERT_TRUE(Guest(*b).ok());
    // A record may be posted only under the poster's own nickname, so both need one first.
    ASSERT_TRUE(Nick(*a, "alice").ok());
    ASSERT_TRUE(Nick(*b, "bob").ok());
    auto record = [&](LocalPlugin& p, const std::string& id, double score) {
        return AwaitAnswer([&](AnswerCallback cb) { p.Leaderboard().Record("RANK", id, score, "", cb); });
    };
    EXPECT_EQ(record(*a, "bob", 99).error, ec::kForbidden) << "not under another's name";
    ASSERT_TRUE(record(*a, "alice", 10).ok());
    ASSERT_TRUE(record(*b, "bob", 20).ok());
    // Lower than the 10 already recorded, so it is accepted but changes nothing.
    ASSERT_TRUE(record(*a, "alice", 5).ok());
    // Deleting follows the same rule as posting: only one's own record.
    EXPECT_EQ(AwaitAnswer([&](AnswerCallback cb) { b->Leaderboard().Delete("RANK", "alice", cb); }).error,
              ec::kForbidden);

    Answer range = AwaitAnswer([&](AnswerCallback cb) { a->Leaderboard().Range("RANK", 0, 20, cb); });
    ASSERT_EQ(range.values["Items"].size(), 2u);
    EXPECT_EQ(range.values["Items"][0]["RecordId"], "bob");
    // Ranks count from 1 with the highest score first: bob with 20 is 1, alice with 10 is 2.
    EXPECT_EQ(range.values["Items"][1]["Rank"], 2);
    EXPECT_EQ(range.values["Items"][1]["Score"], 10.0) << "the best score stays";
    Answer show = AwaitAnswer([&](AnswerCallback cb) { b->Leaderboard().Show("RANK", "alice", cb); });
    EXPECT_EQ(show.values["Rank"], 2);

    ASSERT_TRUE(AwaitAnswer([&](AnswerCallback cb) { a->Leaderboard().Delete("RANK", "alice", cb); }).ok());
    EXPECT_EQ(AwaitAnswer([&](AnswerCallback cb) { a->Leaderboard().Show("RANK", "alice", cb); }).error,
              ec::kNotFound);
    EXPECT_TRUE(AwaitAnswer([&](AnswerCallback cb) { a->Leaderboard().Delete("RANK", "alice", cb); }).ok())
        << "deleting nothing is fine";
}

TEST_F(BackendTest, NicknamesAreUniqueAndUnknownIsReserved) {
    Start();
    ASSERT_TRUE(Guest(*a).ok());
    ASSERT_TRUE(Guest(*b).ok());
    ASSERT_TRUE(Nick(*a, "Quill").ok());
    EXPECT_EQ(Nick(*b, "Quill").error, ec::kNameTaken);
    // New accounts all carry this name, so it counts as taken even though no one chose it.
    EXPECT_EQ(Nick(*b, "unknown").error, ec::kNameTaken);
    EXPECT_TRUE(Nick(*b, "quill").ok()) << "names are compared exactly";
    EXPECT_TRUE(Nick(*a, "Quill").ok()) << "an account may put its own name again";
    // Asks from the second device, so "Quill" is found although another account holds it.
    auto exists = [&](const std::string& n) {
        return AwaitAnswer([&](AnswerCallback cb) { b->Account().NicknameExists(n, cb); }).values["status"];
    };
    EXPECT_EQ(exists("Quill"), "EXISTS");
    EXPECT_EQ(exists("Nobody"), "NOT_EXISTS");
    EXPECT_EQ(AwaitAnswer([&](AnswerCallback cb) { b->Account().NicknameGet(cb); }).values["nickname"],
              "quill");
}

// The limit is 15 UTF-16 units, and control characters, broken UTF-8 and empty names are refused.
// A suffix "_legacy", with or without "_" and a number, is left out of the count.
TEST_F(BackendTest, NicknamesFollowTheGamesRules) {
    Start();
    ASSERT_TRUE(Guest(*a).ok());
    ASSERT_TRUE(Nick(*a, "Before").ok());
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const std::string fifteen = times("q", 15);
    struct Case {
        const char* name;
        std::string nickname;
        bool stored;
    };
    // The text of three-byte characters is 45 bytes long but 15 units, so it fits. An emoji takes
    // two units: seven make 14 and fit, eight make 16 and do not. Fifteen letters plus
    // "_legacy_12" pass because only the 15 count, while "_1" alone is no such suffix and makes
    // 17.
    const std::vector<Case> cases = {
        {"fifteen letters", fifteen, true},
        {"sixteen letters", fifteen + "q", false},
        {"fifteen characters of three bytes each", times("\xe5\x90\x8d", 15), true},
        {"seven emoji (fourteen units)", times("\xf0\x9f\x8e\xb2", 7), true},
        {"eight emoji (sixteen units)", times("\xf0\x9f\x8e\xb2", 8), false},
        {"a tab", "a\tb", false},
        {"a line break", "a\nb", false},
        {"a delete character", "a\x7f", false},
        {"a C1 control character", "a\xc2\x85", false},
        {"broken UTF-8", "a\xff", false},
        {"empty", "", false},
        {"moved aside by a deletion", fifteen + "_legacy", true},
        {"moved aside with a counter", fifteen + "_legacy_12", true},
        {"moved aside from a name too long", fifteen + "q_legacy", false},
        {"a counter without the legacy mark", fifteen + "_1", false},
        {"moved aside with a control character", "a\tb_legacy", false},
    };
    for (const Case& c : cases) {
        Answer r = Nick(*a, c.nickname);
        EXPECT_EQ(r.ok(), c.stored) << c.name;
        if (!c.stored) {
            EXPECT_EQ(r.error, ec::kBadRequest) << c.name;
        }
        // Read back from the backend, since a refused name must leave the earlier one in place.
        const std::string now =
            AwaitAnswer([&](AnswerCallback cb) { a->Account().NicknameGet(cb); }).values["nickname"];
        EXPECT_EQ(now, c.stored ? c.nickname : "Before") << c.name;
        // Returns to the known name, so the next case does not find the name stored by this one.
        ASSERT_TRUE(Nick(*a, "Before").ok());
    }
}

TEST_F(BackendTest, WithdrawalAtOnceEndsTheAccountAndAPeriodCanBeRestored) {
    Start();
    Answer g = Guest(*a);
    ASSERT_TRUE(Nick(*a, "gone").ok());
    // A period of 0 ends the account at once and signs the device out with it.
    ASSERT_TRUE(AwaitAnswer([&](AnswerCallback cb) { a->Account().WithDrawal(0, cb); }).ok());
    EXPECT_FALSE(a->signedIn());
    // The same device signs in again; the binding to the old account is gone.
    Answer fresh = Guest(*a);
    ASSERT_TRUE(fresh.ok());
    EXPECT_NE(fresh.values["openID"], g.values["openID"]) << "a new guest account for the device";
    EXPECT_TRUE(Nick(*a, "gone").ok()) << "the old name was freed";

    auto [uid, token] = UserToken("alice@example.test");
    Answer linked = Link(*b, uid, token);
    ASSERT_TRUE(linked.ok());
    // The period is in hours. The account is only marked, and can be brought back until the period
    // is over.
    ASSERT_TRUE(AwaitAnswer([&](AnswerCallback cb) { b->Account().WithDrawal(2000, cb); }).ok());
    Answer refused = Link(*b, uid, UserToken("alice@example.test").second);
    ASSERT_EQ(refused.error, ec::kWithdrawn);
    // The key for the restore comes with the refusal, so a client learns it by trying to sign in.
    const std::string key = refused.values.value("WithdrawalKey", "");
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(AwaitAnswer([&](AnswerCallback cb) { b->Account().WithDrawalRestore("wdk-wrong", cb); }).error,
              ec::kNotFound);
    Answer restored = AwaitAnswer([&](AnswerCallback cb) { b->Account().WithDrawalRestore(key, cb); });
    ASSERT_TRUE(restored.ok());
    EXPECT_EQ(restored.values["Status"], "RESTORED");
    // Restoring does not sign in by itself, so a new sign-in follows and must reach the same
    // account.
    Answer back = Link(*b, uid, UserToken("alice@example.test").second);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.values["openID"], linked.values["openID"]);

    // Once the period is over the account is gone for good.
    ASSERT_TRUE(AwaitAnswer([&](AnswerCallback cb) { b->Account().WithDrawal(2000, cb); }).ok());
    // The 64-bit start matters: 2001 hours are 7,203,600,000 ms, more than a 32-bit integer holds.
    // One hour past the period is enough.
    engine::DeviceClock::Set(engine::DeviceClock::UtcNowMs() + int64_t{2001} * 3600 * 1000);
    // Uses a new token, because the jump of the clock has outlived the earlier ones.
    Answer after = Link(*b, uid, UserToken("alice@example.test").second);
    ASSERT_TRUE(after.ok());
    // The same user gets a new account, and the old openID does not return.
    EXPECT_NE(after.values["openID"], linked.values["openID"]);
}

TEST_F(BackendTest, ANewerSignInElsewhereIsReportedOnceAsDuplicate) {
    Start();
    auto [uid, token] = UserToken("alice@example.test");
    ASSERT_TRUE(Link(*a, uid, token).ok());
    // Looks at the session every 300 s; a duplicate is noticed by this check and not at the moment
    // of the other sign-in.
    a->Account().CheckAliveStart(300);
    // Reading the answer also clears it, so each call in this test counts.
    auto duplicate = [&] {
        bool answer = false, called = false;
        a->Account().CheckDuplicate([&](bool d) { answer = d, called = true; });
        EXPECT_TRUE(called) << "answers inside the call";
        return answer;
    };
    // 301 s at 60 frames a second, one second more than the interval, so a check has taken place.
    runtime_.RunFrames(301 * 60);
    EXPECT_FALSE(duplicate());
    // Signing in again on the same device is not a duplicate.
    ASSERT_TRUE(Link(*a, uid, UserToken("alice@example.test").second).ok());
    runtime_.RunFrames(301 * 60);
    EXPECT_FALSE(duplicate());

    // This time it is the other device, which replaces the session of the first.
    ASSERT_TRUE(Link(*b, uid, UserToken("alice@example.test").second).ok());
    EXPECT_FALSE(duplicate()) << "not before the next alive check";
    runtime_.RunFrames(301 * 60);
    EXPECT_TRUE(duplicate());
    EXPECT_FALSE(duplicate()) << "reported once";
    runtime_.RunFrames(301 * 60);
    EXPECT_FALSE(duplicate());
}

TEST_F(BackendTest, InjectedRefusalsAndFaultsCarryNothingOut) {
    Start();
    ASSERT_TRUE(Guest(*a).ok());
    // Names one operation and applies to its next call only.
    backend->RefuseNext("Storage.Save", "12345");
    Answer refused = AwaitAnswer([&](AnswerCallback cb) { a->Storage().Save("k", "v1", false, cb); });
    EXPECT_EQ(refused.error, "12345");
    EXPECT_EQ(refused.values["ErrorCode"], "12345");
    // "*" matches whatever operation comes next. Unlike a refusal, a fault stands for no answer
    // from the server at all, so there is no body to read and the text is all the caller gets.
    backend->FaultNext("*", "network unreachable");
    Answer fault = AwaitAnswer([&](AnswerCallback cb) { a->Storage().Save("k", "v2", false, cb); });
    EXPECT_EQ(fault.status, services::Configure::PN_API_STATE_FAIL);
    EXPECT_EQ(fault.error, "network unreachable");
    EXPECT_TRUE(fault.values.is_null());
    EXPECT_TRUE(fault.raw.empty());
    Answer load = AwaitAnswer([&](AnswerCallback cb) { a->Storage().Load("k", cb); });
    // Neither "v1" nor "v2" was stored.
    EXPECT_FALSE(load.values.contains("StorageValue"));
    // For a real answer the raw text and the parsed values are the same content.
    EXPECT_EQ(load.raw, load.values.dump());
}

TEST_F(BackendTest, TheSeedFillsANewDatabaseOnce) {
    WriteDataFile(LocalBackend::kSeedFileName, R"({
      "accounts": [
        {"id": "g", "guest_device": "device-a", "open_id": "OPEN-G", "nickname": "Gina", "country": "JP",
         "joined_days_ago": 3, "balances": {"GE": 120, "DI": 4}, "storage": {"quest": "{\"1\":2}"}},
        {"id": "l", "linked": {"provider": "google", "email": "alice@example.test"}, "nickname": "Leo"}],
      "leaderboard": [{"table": "RANK", "account": "g", "score": 12}, {"table": "RANK", "account": "l", "score": 30}]})");
    Start();
    // The device name matches "guest_device", so the guest sign-in finds the seeded account with
    // its fields.
    Answer g = Guest(*a);
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(g.values["openID"], "OPEN-G");
    EXPECT_EQ(g.values["nickname"], "Gina");
    EXPECT_EQ(g.values["country"], "JP");
    EXPECT_EQ(g.values["joinPeriod"], 3);
    EXPECT_EQ(g.values["linkedType"], "guest");
    EXPECT_EQ(Amount(*a, "GE"), 120);
    EXPECT_EQ(AwaitAnswer([&](AnswerCallback cb) { a->Storage().Load("quest", cb); }).values["StorageValue"],
              "{\"1\":2}");
    Answer range = AwaitAnswer([&](AnswerCallback cb) { a->Leaderboard().Range("RANK", 0, 20, cb); });
    ASSERT_EQ(range.values["Items"].size(), 2u);
    // Leo has 30 and Gina 12, and a record is named by the nickname of its account.
    EXPECT_EQ(range.values["Items"][0]["RecordId"], "Leo");
    auto [uid, token] = UserToken("alice@example.test");
    // A linked account in the seed is found through the identity's uid for that email, with no
    // earlier sign-in needed.
    EXPECT_EQ(Link(*b, uid, token).values["nickname"], "Leo");

    // The seed is read only when the database is made.
    a.reset();
    // The devices are dropped before the backend they refer to.
    b.reset();
    backend.reset();
    // Names an account that the database does not have, so a second reading would raise the count
    // to 3.
    WriteDataFile(LocalBackend::kSeedFileName, R"({"accounts": [{"id": "x", "guest_device": "device-x"}]})");
    Start();
    EXPECT_EQ(backend->Accounts().size(), 2u);
}

TEST_F(BackendTest, ABrokenSeedIsLoggedAndNotApplied) {
    // Most seeds hold a good account beside or before the bad part, so the check for no accounts
    // shows that a seed is applied whole or not at all.
    const std::vector<std::pair<const char*, const char*>> seeds = {
        {"not JSON", "{\"accounts\": ["},
        {"unknown account", R"({"accounts": [{"id": "g", "guest_device": "d"}],
                               "mails": [{"account": "nobody", "table": "POST"}]})"},
        {"bad currency code", R"({"accounts": [{"id": "g", "guest_device": "d", "balances": {"gem": 5}}]})"},
        {"negative balance", R"({"accounts": [{"id": "g", "guest_device": "d", "balances": {"GE": -5}}]})"},
        {"two bindings", R"({"accounts": [{"id": "g", "guest_device": "d",
                                           "linked": {"provider": "google", "email": "alice@example.test"}}]})"},
        {"unknown test account",
         R"({"accounts": [{"id": "g", "linked": {"provider": "google", "email": "x@y"}}]})"},
        {"overlong nickname",
         R"({"accounts": [{"id": "g", "guest_device": "d", "nickname": "sixteen-letters!"}]})"},
        {"nickname with a control character",
         R"({"accounts": [{"id": "g", "guest_device": "d", "nickname": "a\u0007b"}]})"},
        {"negative coupon count", R"({"accounts": [{"id": "g", "guest_device": "d"}],
            "coupons": [{"code": "NEG", "items": [{"item_code": "1", "item_count": -1.5}]}]})"},
    };
    int i = 0;
    for (auto& [name, text] : seeds) {
        // A directory for each case, because a seed is read only when a database is made there.
        const std::string dir = DataFile("case" + std::to_string(i++));
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/" + LocalBackend::kSeedFileName) << text;
        // Otherwise the message of the previous case would satisfy the check below.
        engine::ClearLog();
        LocalBackend fresh(services::BackendOptions{dir}, &identity);
        EXPECT_TRUE(engine::LogContains(LocalBackend::kSeedFileName)) << name;
        EXPECT_TRUE(fresh.Accounts().empty()) << name << ": nothing of the seed is applied";
    }
}

// The request id lets a client repeat a charge whose answer it missed. The backend remembers the
// id together with the charge, for each account separately, and only once the charge was carried
// out.
TEST_F(BackendTest, AChargeUnderARequestIdIsAppliedOncePerAccount) {
    Start();
    ASSERT_TRUE(Guest(*a).ok() && Guest(*b).ok());
    Answer first = Charge(*a, {{"GE", 100}}, "grant-1");
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_FALSE(first.values.contains("Repeated"));
    ASSERT_TRUE(Put(*a, {{"GE", 40}}).ok());  // spent meanwhile

    // A repeat changes nothing and answers the earlier success with the balance of now, so a
    // late repeat never winds a client's cache back.
    Answer again = Charge(*a, {{"GE", 100}}, "grant-1");
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_TRUE(again.values.value("Repeated", false));
    // The balance is 40 as put above, neither the 100 of the first answer nor 140.
    EXPECT_EQ(again.values["Items"][0]["currency_amount"], 40);
    EXPECT_EQ(Amount(*a, "GE"), 40);
    EXPECT_EQ(Charge(*a, {{"GE", 5}}, "grant-1").error, ec::kAlreadyUsed) << "the id of another charge";
    EXPECT_TRUE(Charge(*b, {{"GE", 100}}, "grant-1").ok()) << "another account's ids are its own";
    EXPECT_EQ(Amount(*b, "GE"), 100);
    EXPECT_TRUE(Charge(*a, {{"GE", 1}}).ok());
    EXPECT_TRUE(Charge(*a, {{"GE", 1}}).ok()) << "without an id, every charge is applied";
    // 40 plus two charges of 1.
    EXPECT_EQ(Amount(*a, "GE"), 42);
    // 65 characters are too long for an id, and spaces and semicolons are not accepted in one.
    for (const std::string& bad : {std::string(65, 'x'), std::string("a b"), std::string("a;b")})
        EXPECT_EQ(Charge(*a, {{"GE", 1}}, bad).error, ec::kBadRequest) << bad;

    // A refused charge keeps no id: once it can be carried out, it is.
    EXPECT_EQ(Charge(*a, {{"GE", 2147483640}}, "grant-2").error, ec::kOverflow);
    ASSERT_TRUE(Put(*a, {{"GE", 0}}).ok());
    EXPECT_TRUE(Charge(*a, {{"GE", 2147483640}}, "grant-2").ok());

    // An answer lost after the charge was carried out: the retry pays nothing more.
    backend->LoseAnswerNext("Currency.Charge", "connection reset");
    Answer lost = Charge(*a, {{"DI", 3}}, "grant-3");
    EXPECT_FALSE(lost.ok());
    EXPECT_EQ(Amount(*a, "DI"), 3);
    // The repeat finds the id already stored and reports the charge as done, which tells the
    // client what the lost answer would have said.
    EXPECT_TRUE(Charge(*a, {{"DI", 3}}, "grant-3").values.value("Repeated", false));
    EXPECT_EQ(Amount(*a, "DI"), 3);

    // The ids are kept in the database, through a restart of the backend.
    a.reset();
    b.reset();
    backend.reset();
    Start();
    // The guest sign-in from the same device reaches the same account, so its stored ids apply
    // again.
    ASSERT_TRUE(Guest(*a).ok());
    EXPECT_TRUE(Charge(*a, {{"DI", 3}}, "grant-3").values.value("Repeated", false));
    EXPECT_EQ(Amount(*a, "DI"), 3);
}

}  // namespace

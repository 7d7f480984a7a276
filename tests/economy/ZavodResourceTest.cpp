/*
 * Checks how resource balances are read, charged, subtracted and put through the backend client,
 * and what the shared cache holds after each outcome. A test seeds the backend past the wrappers,
 * runs a wrapper call, then compares three views: the requests the recorder saw, the cached
 * balance and the backend's own balance. The fixture signs in a guest first, because backend
 * balances are looked up by its open id. Cache, call count and recorder carry over from step to
 * step, so the tables reset what a row depends on and measure the count from a snapshot.
 */
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/zavod.h"
#include "backend/zavod_resource.h"
#include "support/BackendFixture.h"

namespace {

using namespace qm;
namespace zr = qm::zavod_resource;

class ZavodResourceTest : public qmtest::ZavodFixture {
  protected:
    void SetUp() override {
        openId = SignInGuest().at("openID");
        // Requests made during sign-in are dropped, so the call lists compared in the tests start
        // empty.
        recorder.sent.clear();
    }
    // Sets backend balances directly through the client, outside the wrappers and the count.
    void Seed(std::vector<services::ItemModel> items) {
        bool done = false;
        svc.plugin().CurrencyManager().Put(std::move(items), [&](const services::Answer& a) {
            EXPECT_TRUE(a.ok()) << a.error;
            done = true;
        });
        // The put answers through a callback that writes to the local flag by reference, so this
        // function has to stay here, stepping the runtime, until the answer has come.
        runtime.RunUntil([&] { return done; }, 10);
    }
    // "SUCCESS" or "FAIL:" and the message of a result record.
    static std::string Text(const Dict& result) {
        // A result record must hold exactly one entry. A SUCCESS entry whose value is false gets
        // its own text, so it can't pass for a success.
        if (result.size() != 1) return "not one entry";
        if (result.contains("SUCCESS")) return result.at("SUCCESS").AsBool() ? "SUCCESS" : "SUCCESS false";
        return "FAIL:" + result.at("FAIL").AsString();
    }
    std::optional<int> Cached(const std::string& c) {
        // Looks up with find because indexing would insert the code and make an empty cache look
        // filled. An absent code gives nullopt, which is distinct from a cached 0.
        auto it = zr::cache_resource.find(c);
        return it == zr::cache_resource.end() ? std::nullopt : std::optional<int>(it->second);
    }
    // The requests of this step were each counted just before they went, one count apiece.
    void ExpectCountedOnce(int countBefore) {
        // With a count of 10 before the step and two requests sent, they must carry 11 and 12, and
        // the count must end at 12. This holds only if the recorder was cleared and the count read
        // before the step, with no request in between.
        for (size_t i = 0; i < recorder.sent.size(); ++i)
            EXPECT_EQ(recorder.sent[i].countAtSend, countBefore + static_cast<int>(i) + 1)
                << recorder.sent[i].call;
        EXPECT_EQ(zavod::CallCount(), countBefore + static_cast<int>(recorder.sent.size()));
    }

    std::string openId;
};

TEST(CurrencyCodes, AllFortySevenRoundTripKeyAndCode) {
    std::set<std::string_view> keysSeen, codesSeen;
    for (const auto& pair : zr::kCurrencyCodes) {
        EXPECT_EQ(zr::code(pair.resource_key), pair.currency_code);
        EXPECT_EQ(zr::resource_key(pair.currency_code), pair.resource_key);
        EXPECT_EQ(pair.currency_code.size(), 2u) << pair.resource_key;
        keysSeen.insert(pair.resource_key);
        codesSeen.insert(pair.currency_code);
    }
    // A repeated key or code would collapse into one set element, so a size of 47 proves both the
    // number of pairs and that neither column has duplicates.
    EXPECT_EQ(keysSeen.size(), 47u);
    EXPECT_EQ(codesSeen.size(), 47u);

    struct Case {
        const char* key;
        const char* code;
    };
    for (const Case& c :
         {Case{"gem", "GE"}, Case{"stone_death", "AP"}, Case{"CHARGELEFT_SWEEP_DAILY_AD", "CP"},
          Case{"powder_bone", "PB"}, Case{"MAGIC_SCROLL", "AH"}, Case{"xx", "XX"}}) {
        EXPECT_EQ(zr::code(c.key), c.code);
        EXPECT_EQ(zr::resource_key(c.code), c.key);
    }
    // Lookups are case-sensitive both ways, and an unknown name answers an empty string instead of
    // failing. The wrappers meet this with totem_rare, which has no code.
    for (const char* outside : {"Gem", "GEM", "", "totem_rare"}) EXPECT_EQ(zr::code(outside), "") << outside;
    for (const char* outside : {"ge", "ZZ", "", "gem"}) EXPECT_EQ(zr::resource_key(outside), "") << outside;
}

TEST_F(ZavodResourceTest, ReadsLoadInFullWhenEmptyAndRetryASingleLoadOnce) {
    Seed({{"GE", 100}, {"DI", 7}});
    // Builds a rewrite that changes the currency named in a single load's answer, so the request
    // succeeds but the wanted code still isn't in it. Answers to other calls pass unchanged.
    auto answerWith = [](const char* code) {
        return [code](const std::string& call, services::Answer& a) {
            if (call == "CurrencyGet") a.values["currency"] = code;
        };
    };
    struct Case {
        const char* name;
        std::map<std::string, int32_t, std::less<>> cache;
        qmtest::RecordingPlugin::Rewrite rewrite;
        std::function<void()> setUp;
        const char* key;
        std::optional<int> balance;
        std::vector<std::string> calls;
    };
    // The sweep row takes both paths: the full load brings GE and DI but no SW, so a single load
    // follows and answers 0. That 0 is a real balance, unlike the nullopt of a failed load.
    std::vector<Case> cases = {
        {"a cached code sends nothing", {{"GE", 5}}, {}, [] {}, "gem", 5, {}},
        {"an empty cache loads in full", {}, {}, [] {}, "gem", 100, {"CurrencyAll"}},
        {"a code the full load lacks is loaded alone",
         {},
         {},
         [] {},
         "sweep",
         0,
         {"CurrencyAll", "CurrencyGet"}},
        {"a code missing from a filled cache is loaded alone",
         {{"GE", 1}},
         {},
         [] {},
         "diamond",
         7,
         {"CurrencyGet"}},
        {"a single load that still lacks the code is retried once",
         {{"GE", 1}},
         answerWith("ZZ"),
         [] {},
         "diamond",
         std::nullopt,
         {"CurrencyGet", "CurrencyGet"}},
        {"a failed full load answers no balance",
         {},
         {},
         [&] { backend().FaultNext("Currency.All", "connection reset"); },
         "gem",
         std::nullopt,
         {"CurrencyAll"}},
        {"a failed single load answers no balance",
         {{"GE", 1}},
         {},
         [&] { backend().RefuseNext("Currency.Get", "50001"); },
         "diamond",
         std::nullopt,
         {"CurrencyGet"}},
        {"a key without a code is not sent", {}, {}, [] {}, "totem_rare", std::nullopt, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cache is replaced outright for each row, since what it holds decides whether a full
        // load, a single load or no request follows.
        zr::cache_resource = c.cache;
        recorder.rewrite = c.rewrite;
        recorder.sent.clear();
        // Faults are armed right before the read, so they hit that read's first request and not
        // one from an earlier row.
        c.setUp();
        const int before = zavod::CallCount();
        EXPECT_EQ(Run(zavod::getResource(c.key)), c.balance);
        EXPECT_EQ(recorder.Calls(), c.calls);
        ExpectCountedOnce(before);
    }
}

TEST_F(ZavodResourceTest, AFailedFullLoadLeavesTheCacheEmptyAndCodesOutsideTheTableAreKept) {
    Seed({{"GE", 100}});
    // An old balance is planted so that the failed load has something to drop; afterwards the
    // cache must count as empty, not as still holding DI.
    zr::cache_resource = {{"DI", 3}};
    backend().FaultNext("Currency.All", "connection reset");
    EXPECT_FALSE(Run(zr::LoadResourceAll()));
    EXPECT_FALSE(zr::is_cache());
    EXPECT_TRUE(engine::LogContains("ZAVOD : LOAD RESOURCE ALL FAIL. ERROR : connection reset"));

    recorder.rewrite = [](const std::string& call, services::Answer& a) {
        // ZZ is not in the code table. The cache is filled by the code in the answer without a
        // check against that table, so the item is kept.
        if (call == "CurrencyAll") a.values["items"].push_back({{"currency", "ZZ"}, {"amount", 9}});
    };
    EXPECT_TRUE(Run(zr::LoadResourceAll()));
    EXPECT_EQ(Cached("GE"), 100);
    EXPECT_EQ(Cached("ZZ"), 9);
    EXPECT_TRUE(zr::Is_cache("ZZ"));
}

TEST_F(ZavodResourceTest, ChargesAndSubtractionsAnswerARecordAndRefuseNothingLocallyWithoutCause) {
    Seed({{"GE", 100}});
    // Fills the cache first, so the opening rows can show that a refused change leaves both sides
    // at 100.
    ASSERT_TRUE(Run(zr::LoadResourceAll()));
    struct Case {
        const char* name;
        std::function<engine::Task<Dict>()> change;
        std::function<void()> setUp;
        std::string result;
        std::vector<std::string> calls;
        int cachedGem;
        int backendGem;
    };
    // The rows share one balance and depend on their order: 100 plus 50 is 150, less 30 is 120,
    // and the refused subtraction of 1000 leaves 120. Moving or adding a row changes the expected
    // numbers of those after it.
    std::vector<Case> cases = {
        {"a charge of 0", [] { return zavod::IncreaseResource("gem", 0); }, [] {}, "FAIL:null", {}, 100, 100},
        {"a charge below 0",
         [] { return zr::IncreaseResource("gem", -3); },
         [] {},
         "FAIL:null",
         {},
         100,
         100},
        {"a subtraction of 0",
         [] { return zavod::DecreaseResource("gem", 0); },
         [] {},
         "FAIL:null",
         {},
         100,
         100},
        {"a key without a code",
         [] { return zr::IncreaseResource("totem_rare", 5); },
         [] {},
         "FAIL:null",
         {},
         100,
         100},
        {"a charge",
         [] { return zavod::IncreaseResource("gem", 50); },
         [] {},
         "SUCCESS",
         {"Charge"},
         150,
         150},
        {"a subtraction",
         [] { return zavod::DecreaseResource("gem", 30); },
         [] {},
         "SUCCESS",
         {"CurrencySubtract"},
         120,
         120},
        {"a subtraction below zero",
         [] { return zr::DecreaseResource("gem", 1000); },
         [] {},
         "FAIL:42201",
         {"CurrencySubtract"},
         120,
         120},
        {"a charge lost on the way",
         [] { return zr::IncreaseResource("gem", 5); },
         [&] { backend().FaultNext("Currency.Charge", "connection reset"); },
         "FAIL:connection reset",
         {"Charge"},
         120,
         120},
        {"an answer whose status is not exactly the success status",
         [] { return zr::IncreaseResource("gem", 5); },
         [&] { recorder.rewrite = [](const std::string&, services::Answer& a) { a.status = "Success"; }; },
         "FAIL:null",
         {"Charge"},
         120,
         125},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.sent.clear();
        // The rewrite must be cleared before setUp, because the last row installs its own there.
        recorder.rewrite = {};
        c.setUp();
        const int before = zavod::CallCount();
        EXPECT_EQ(Text(Run(c.change())), c.result);
        EXPECT_EQ(recorder.Calls(), c.calls);
        // For rows refused locally no request was sent, so this also checks that the count did not
        // move.
        ExpectCountedOnce(before);
        EXPECT_EQ(Cached("GE"), c.cachedGem) << "the cache holds only what the backend answered";
        // The two balances part only in the last row: the charge of 5 reached the backend, giving
        // 125, but its answer did not count as a success, so the cache stays at 120.
        EXPECT_EQ(backend().Balance(openId, "GE"), c.backendGem);
    }
    EXPECT_TRUE(engine::LogContains("ZAVOD RESOURCE CALL : "));
    EXPECT_TRUE(engine::LogContains("ZAVOD : RESOURCE DECREASE FAIL : 42201"));
    EXPECT_TRUE(engine::LogContains("ZAVOD : RESOURCE INCREASE FAIL : connection reset"));
    EXPECT_TRUE(engine::LogContains("NO CURRENCY CODE FOR \"totem_rare\""));
}

TEST_F(ZavodResourceTest, PutsCompleteWhenSentAndTheCacheTakesTheAnswer) {
    Seed({{"GE", 100}, {"DI", 4}});
    ASSERT_TRUE(Run(zr::LoadResourceAll()));
    recorder.sent.clear();

    // The task ends without waiting for the backend, so a caller can't learn the outcome from it.
    // Frames have to run before the answer is delivered and the cache changes.
    engine::Task<void> put = zavod::PutResource("gem", 7);
    EXPECT_TRUE(put.IsDone()) << "the step ends once the request is sent";
    EXPECT_EQ(Cached("GE"), 100) << "the cache waits for the answer";
    runtime.RunFrames(30);
    EXPECT_EQ(Cached("GE"), 7);
    EXPECT_EQ(backend().Balance(openId, "GE"), 7);

    // The key without a code is left out and the other two still go in one request. The log gives
    // the 3 keys asked for, then the 2 codes sent.
    engine::Task<void> putAll = zr::PutAll({{"diamond", 9}, {"totem_rare", 5}, {"sweep", 2}});
    EXPECT_TRUE(putAll.IsDone());
    runtime.RunFrames(30);
    EXPECT_EQ(Cached("DI"), 9);
    EXPECT_EQ(Cached("SW"), 2);
    // An unknown key maps to the empty code, which must not end up as an entry in the cache.
    EXPECT_FALSE(zr::Is_cache(""));
    EXPECT_TRUE(engine::LogContains("ZAVOD : PUT ALL : 3 | diamond, totem_rare, sweep"));
    EXPECT_TRUE(engine::LogContains("PUT ALL : DI : 9 | SW : 2"));
    EXPECT_TRUE(engine::LogContains("ZAVOD : RESOURCE PUT ALL SUCCESS"));

    backend().FaultNext("Currency.Put", "connection reset");
    Run(zr::Put("gem", 50));
    runtime.RunFrames(30);
    // A put that fails leaves the last answered balance, 7, and not the 50 that was asked for.
    EXPECT_EQ(Cached("GE"), 7);
    EXPECT_TRUE(engine::LogContains("RESOURCE PUT FAIL : connection reset"));

    Run(zr::Put("gem", -1));
    // The three requests are gem 7, the batch, and gem 50, whose put failed but was still sent.
    EXPECT_EQ(recorder.Calls(), (std::vector<std::string>{"Put", "Put", "Put"}))
        << "a key without a code and a balance below zero are not sent";
    EXPECT_EQ(recorder.sent[1].args, std::vector<std::string>{"DI=9;SW=2;"});
}

TEST_F(ZavodResourceTest, TwoChangesStartedTogetherCompleteIndependently) {
    Seed({{"GE", 100}, {"DI", 4}});
    ASSERT_TRUE(Run(zr::LoadResourceAll()));
    // Holding delivery keeps both answers back, so the two changes are surely in flight at the
    // same time.
    svc.plugin().delivery().Hold();
    engine::Task<Dict> charge = zr::IncreaseResource("gem", 5);
    engine::Task<Dict> subtract = zr::DecreaseResource("diamond", 10);
    runtime.RunFrames(30);
    EXPECT_FALSE(charge.IsDone());
    EXPECT_FALSE(subtract.IsDone());
    svc.plugin().delivery().Release();
    // The change started second is awaited first, and its refusal (10 from a balance of 4) must
    // not touch the charge. Each task is moved into Run, so it can't be used here afterwards.
    EXPECT_EQ(Text(Run(std::move(subtract))), "FAIL:42201");
    EXPECT_EQ(Text(Run(std::move(charge))), "SUCCESS");
    EXPECT_EQ(Cached("GE"), 105);
    EXPECT_EQ(Cached("DI"), 4);
}

}  // namespace

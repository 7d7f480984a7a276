/*
 * Checks how currency balances change, by comparing what each change leaves behind in several
 * places: the calls recorded, the backend's balance, the local cache, the HUD text and the gem
 * counters. A test sets balances, arms a fault or refusal for the next matching request, declares
 * the error lines it expects, and then drives the task to its end with Run. The later tests place
 * the death-stone stamp at a chosen age and follow regeneration and the daily refill from there.
 * Cache, stamp, recorder and owned items outlive a single case, so loops either reset them or
 * count on from the case before.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EconomyGame.h"
#include "core/Waiting.h"
#include "economy/Resource.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"

namespace {

using namespace qm;
namespace zr = qm::zavod_resource;

// Balances, BackendBalance and Cached take currency codes such as "GE", while Resource takes game
// keys such as "gem". In these tests GE is gem, DI diamond, AP stone_death, BU box_unit and BP
// box_part.
class ResourceTest : public qmtest::EconomyGame {
  protected:
    std::optional<int> Cached(const std::string& c) {
        // Looked up with find, so that asking does not create an entry. An empty result means
        // never cached, which is different from a cached 0.
        auto it = zr::cache_resource.find(c);
        return it == zr::cache_resource.end() ? std::nullopt : std::optional<int>(it->second);
    }
    // The trusted now, in whole seconds.
    DateTime Now() { return Run(states::time->getNow()); }
    // The regeneration stamp's distance from now in seconds (now minus stamp), or nothing.
    std::optional<int64_t> StampAge() {
        auto it = userData::data_timeStamps.find(Resource::kStampDeathstone);
        if (it == userData::data_timeStamps.end()) return std::nullopt;
        // Text that does not parse gives the same empty result as a missing stamp. Callers that
        // dereference the age directly rely on a stamp having been set before.
        std::optional<DateTime> t = DateTime::Parse14(it->second);
        if (!t) return std::nullopt;
        // The integer division drops the milliseconds, so ages are whole seconds and comparisons
        // need a second or two of slack.
        return (Now().ms - t->ms) / 1000;
    }
    // A positive number lies in the past: 1500 puts the stamp 25 minutes before now.
    void SetStampAge(int64_t seconds) {
        TimeManager_stamp::SetDateTimeStamp(Resource::kStampDeathstone,
                                            Now().AddSeconds(-static_cast<double>(seconds)));
    }
};

// A purchase-like caller: pays gems, then grants a part.
engine::Task<bool> BuyPart(int price) {
    engine::Task<Resource::Change> pay = Resource::Decrease("gem", price);
    // A single change is either taken whole or not at all, so all() is the full answer. Returning
    // here, before the reward is even built, is what keeps a failed payment from granting
    // anything.
    if (!(co_await std::move(pay)).all()) co_return false;
    engine::Task<Rewards::Grant> grant = Rewards::Get(Rewards::Make_rewards({"part"}));
    co_await std::move(grant);
    co_return true;
}

// A refill caller: pays gems, then adds death stones.
engine::Task<bool> RefillStones(int price, int stones) {
    engine::Task<Resource::Change> pay = Resource::Decrease("gem", price);
    if (!(co_await std::move(pay)).all()) co_return false;
    engine::Task<Resource::Change> add = Resource::Increase("stone_death", stones);
    // The caller succeeds only if the stones are taken too; the gems are already spent by then.
    co_return (co_await std::move(add)).all();
}

// The keys of a change's entries, in order.
std::vector<std::string> Keys(const tsl::ordered_map<std::string, int>& entries) {
    std::vector<std::string> keys;
    for (const auto& [key, amount] : entries) keys.push_back(key);
    return keys;
}

// The cases build on each other and their order matters: 100 gems become 150 by the charge and 120
// by the subtraction, and each later case starts from there. A case inserted in the middle shifts
// the figures of those after it.
TEST_F(ResourceTest, SingleChangesAnswerWhetherTheBackendTookThem) {
    Balances({{"GE", 100}, {"DI", 5}});
    struct Case {
        const char* name;
        // A function and not a ready task, so that the change starts only after setUp has armed
        // its fault.
        std::function<engine::Task<Resource::Change>()> change;
        std::function<void()> setUp;
        bool ok;
        // An empty list means the change was turned down before a request went out, as for an
        // amount of 0 or a key without a code.
        std::vector<std::string> calls;
        // Backend and cache are listed apart because they can differ. After the altered status the
        // backend has gone from 120 to 100, while the cache and the HUD stay at 120.
        int backendGem;
        int cachedGem;
        int gained, spent;  // the analytics counts of gems so far
    };
    std::vector<Case> cases = {
        {"a charge", [] { return Resource::Increase("gem", 50); }, [] {}, true, {"Charge"}, 150, 150, 50, 0},
        {"a subtraction",
         [] { return Resource::Decrease("gem", 30); },
         [] {},
         true,
         {"CurrencySubtract"},
         120,
         120,
         50,
         30},
        {"a charge of 0", [] { return Resource::Increase("gem", 0); }, [] {}, false, {}, 120, 120, 50, 30},
        {"a subtraction below zero",
         [] { return Resource::Decrease("gem", 1000); },
         [] {},
         false,
         {"CurrencySubtract"},
         120,
         120,
         50,
         30},
        {"a charge lost on the way",
         [] { return Resource::Increase("gem", 5); },
         [&] { backend().FaultNext("Currency.Charge", "connection reset"); },
         false,
         {"Charge"},
         120,
         120,
         50,
         30},
        // The backend did subtract, but an answer that is not exactly a success is a failure
        // to the game and its balance does not reach the cache.
        {"a status that is not exactly the success status",
         [] { return Resource::Decrease("gem", 20); },
         [&] { recorder->rewrite = [](const std::string&, services::Answer& a) { a.status = "Success"; }; },
         false,
         {"CurrencySubtract"},
         100,
         120,
         50,
         30},
        {"a key without a currency code",
         [] { return Resource::Increase("totem_rare", 1); },
         [] {},
         false,
         {},
         100,
         120,
         50,
         30},
    };
    // The code 42201 answers a subtraction below zero. The altered status carries no error code,
    // hence the null. No error line is declared for the charge of 0.
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL : 42201");
    game.ExpectError("ZAVOD : RESOURCE INCREASE FAIL : connection reset");
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL : null");
    game.ExpectError("NO CURRENCY CODE FOR \"totem_rare\"");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outlive a case: old calls would spoil the comparison below, and an old rewrite
        // would turn the next case's success into a failure. They are cleared before setUp,
        // because one setUp installs a rewrite of its own.
        recorder->sent.clear();
        recorder->rewrite = {};
        c.setUp();
        engine::Task<Resource::Change> change = c.change();
        // A change that sends nothing may be finished already when it is returned, so a finished
        // task is accepted in place of the overlay.
        EXPECT_TRUE(Waiting::isWaiting || change.IsDone()) << "the overlay is up while the change runs";
        const Resource::Change answer = Run(std::move(change));
        EXPECT_EQ(answer.all(), c.ok);
        EXPECT_EQ(answer.none(), !c.ok) << "one entry is all or none";
        // Nothing sent means left out; something sent and not taken means refused.
        EXPECT_EQ(answer.leftOut.size() + answer.refused.size(), c.ok ? 0u : 1u);
        EXPECT_EQ(answer.leftOut.empty(), c.ok || !c.calls.empty());
        // The overlay must also go down after a failure, or the game would stay covered.
        EXPECT_FALSE(Waiting::isWaiting);
        EXPECT_EQ(recorder->Calls(), c.calls);
        EXPECT_EQ(BackendBalance("GE"), c.backendGem);
        EXPECT_EQ(Cached("GE"), c.cachedGem);
        // The HUD follows the cache, not the backend, so the two agree even when the backend holds
        // another amount.
        EXPECT_EQ(TextAt("window/hud/resource/right/gem/t"), std::to_string(c.cachedGem));
        EXPECT_EQ(userData::amount_source_gem(), c.gained) << "only a change the backend took is counted";
        EXPECT_EQ(userData::amount_sink_gem(), c.spent);
    }
}

TEST_F(ResourceTest, AFailedPaymentGrantsNothing) {
    struct Case {
        const char* name;
        std::function<engine::Task<bool>()> caller;
        std::function<void()> failure;
    };
    // The payment fails in three ways: the backend finds the balance too small, the request is
    // lost, or the backend refuses it with a code. The callers have to treat them all alike.
    std::vector<Case> cases = {
        {"a purchase, balance too small", [] { return BuyPart(5000); }, [] {}},
        {"a purchase, payment lost", [] { return BuyPart(300); },
         [&] { backend().FaultNext("Currency.Subtract", "connection reset"); }},
        {"a refill, balance too small", [] { return RefillStones(5000, 30); }, [] {}},
        {"a refill, payment refused", [] { return RefillStones(300, 30); },
         [&] { backend().RefuseNext("Currency.Subtract", "50001"); }},
    };
    // Declared without the code at its end, because the cases fail with different ones.
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Unlike the test above, each case starts from the same balances, so the checks below can
        // use fixed numbers.
        Balances({{"GE", 1000}, {"AP", 10}});
        userData::data_myItems.clear();
        c.failure();
        EXPECT_FALSE(Run(c.caller()));
        EXPECT_EQ(BackendBalance("GE"), 1000);
        EXPECT_EQ(BackendBalance("AP"), 10);
        EXPECT_TRUE(userData::data_myItems["part"].empty());
        // An empty queue shows that the reward window had nothing to present either.
        EXPECT_TRUE(Rewards::que_forUI.empty());
    }
    // The same callers with a payment the backend takes do grant.
    Balances({{"GE", 1000}, {"AP", 10}});
    EXPECT_TRUE(Run(BuyPart(300)));
    EXPECT_TRUE(Run(RefillStones(300, 30)));
    // Two payments of 300 leave 400 of 1000, and 30 stones on top of 10 make 40.
    EXPECT_EQ(BackendBalance("GE"), 400);
    EXPECT_EQ(BackendBalance("AP"), 40);
    EXPECT_EQ(userData::data_myItems["part"].size(), 1u);
}

TEST_F(ResourceTest, BatchChangesGoInOneRequestAndTheCacheTakesOnlyTheAnswer) {
    Balances({{"GE", 1000}, {"BU", 0}, {"BP", 2}});
    game.ExpectError("NO CURRENCY CODE FOR \"totem_rare\"");
    // A key without a code is left out before anything is sent; the rest is charged, and the
    // answer says exactly which.
    const Resource::Change some =
        Run(Resource::IncreaseAll({{"gem", 200}, {"totem_rare", 1}, {"box_unit", 1}}));
    // Some means part of the batch went through: two of the three keys here. Callers that test
    // only all() or none() have to decide what this middle answer means to them.
    EXPECT_EQ(some.taken, Resource::Taken::Some);
    EXPECT_EQ(Keys(some.entries), (std::vector<std::string>{"gem", "box_unit"}));
    EXPECT_EQ(some.entries.at("gem"), 200);
    EXPECT_EQ(some.leftOut, std::vector<std::string>{"totem_rare"});
    // A key is listed as refused only if it was sent and not taken; totem_rare never went out, so
    // it is found in leftOut alone.
    EXPECT_TRUE(some.refused.empty());
    EXPECT_EQ(Changes(), std::vector<std::string>{"Charge"});
    // Both currencies travel in one request, in the order they were asked for, so they are taken
    // or lost together.
    EXPECT_EQ(recorder->sent[0].args, std::vector<std::string>{"GE=200;BU=1;"});
    EXPECT_EQ(BackendBalance("GE"), 1200);
    EXPECT_EQ(Cached("GE"), 1200);
    EXPECT_EQ(Cached("BU"), 1);
    EXPECT_EQ(TextAt("window/hud/resource/right/gem/t"), "1200");
    EXPECT_EQ(userData::amount_source_gem(), 200);

    recorder->sent.clear();
    backend().FaultNext("Currency.Charge", "connection reset");
    game.ExpectError("RESOURCE INCREASE ALL FAIL : connection reset");
    const Resource::Change lost = Run(Resource::IncreaseAll({{"gem", 5}, {"box_unit", 2}}));
    EXPECT_TRUE(lost.none());
    // One lost request fails the batch as a whole, so both keys come back as refused.
    EXPECT_EQ(lost.refused, (std::vector<std::string>{"gem", "box_unit"}));
    EXPECT_EQ(Cached("GE"), 1200) << "a failed grant writes nothing into the cache";
    EXPECT_EQ(Cached("BU"), 1);
    EXPECT_EQ(userData::amount_source_gem(), 200) << "a failed grant is not counted";

    recorder->sent.clear();
    // DecreaseAll takes keys without amounts and sets each balance to zero. It does so with a Put
    // of 0 and not with a subtraction.
    const Resource::Change cleared = Run(Resource::DecreaseAll({"box_unit", "box_part"}));
    EXPECT_TRUE(cleared.all());
    // The 2 is the balance BP had before the clear, which tells the caller how much there was to
    // use up.
    EXPECT_EQ(cleared.entries.at("box_part"), 2) << "a clear answers the balances it cleared";
    EXPECT_EQ(Changes(), std::vector<std::string>{"Put"});
    EXPECT_EQ(recorder->sent[0].args, std::vector<std::string>{"BU=0;BP=0;"});
    EXPECT_EQ(BackendBalance("BU"), 0);
    EXPECT_EQ(Cached("BP"), 0);

    // A balance that cannot be read stops the batch before anything is sent.
    Balances({{"BU", 3}, {"BP", 2}});
    // With the cache emptied the balances have to be read first, and the fault armed below hits
    // exactly that read.
    zr::Clear_cache();
    recorder->sent.clear();
    backend().FaultNext("Currency.All", "connection reset");
    game.ExpectError("LOAD RESOURCE ALL FAIL. ERROR : connection reset");
    game.ExpectError("NOTHING SENT : NO BALANCE OF box_unit");
    EXPECT_TRUE(Run(Resource::DecreaseAll({"box_unit", "box_part"})).none());
    // Changes() is asked and not the full list of calls, since a read was attempted here; what
    // counts is that no balance was written.
    EXPECT_TRUE(Changes().empty());
    EXPECT_EQ(BackendBalance("BU"), 3);
    EXPECT_FALSE(Waiting::isWaiting);
}

TEST_F(ResourceTest, TakingDeathStonesFromAFullBalanceRestartsTheStamp) {
    struct Case {
        int balance;
        bool refused;
        bool restamped;
    };
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL : 50001");
    // The cap is 100. Taking stones from 100 or more starts the regeneration clock anew, while at
    // 99 the clock is already running and must keep its progress. A refused subtraction changes
    // nothing, the stamp included.
    for (const Case& c :
         {Case{100, false, true}, Case{99, false, false}, Case{120, false, true}, Case{100, true, false}}) {
        SCOPED_TRACE(std::to_string(c.balance) + (c.refused ? " refused" : ""));
        Balances({{"AP", static_cast<double>(c.balance)}});
        // An old stamp makes a restart easy to see. Left in place, 5000 seconds would count as
        // eight full periods of 600 seconds.
        SetStampAge(5000);
        if (c.refused) backend().RefuseNext("Currency.Subtract", "50001");
        EXPECT_EQ(Run(Resource::Decrease("stone_death", 5)).all(), !c.refused);
        // Two seconds of slack cover the time the change itself takes.
        EXPECT_NEAR(static_cast<double>(*StampAge()), c.restamped ? 0.0 : 5000.0, 2.0);
    }
}

TEST_F(ResourceTest, RegenerationAddsOneStonePerPeriodUpToTheCapAndMovesTheStampOnlyOnSuccess) {
    // Regeneration does nothing until today's daily check has run, as the next test shows, so
    // without this line the stones would not move.
    Run(TimeManager_stamp::CheckToday_daily());
    struct Case {
        const char* name;
        int balance;
        int64_t stampAge;  // seconds before now
        const char* fail;  // the request made to fail, or ""
        int after;
        int64_t newAge;  // the stamp's age when it was checked: now minus the part already run
    };
    // One period is 600 seconds. An age of 1500 holds two periods and 300 seconds over: 50 becomes
    // 52 and the stamp is left 300 seconds old. An age of 3900 holds six, but 95 + 6 is cut to
    // 100, again with 300 left. At exactly 600 nothing is added yet. At or above the cap the stamp
    // moves to now, and 130 is trimmed down to 100.
    const std::vector<Case> cases = {
        {"25 minutes at 50", 50, 1500, "", 52, 300},
        {"65 minutes at 95: capped", 95, 3900, "", 100, 300},
        {"exactly one period: not yet", 50, 600, "", 50, 600},
        {"a failed charge keeps the stamp", 50, 1500, "Currency.Charge", 50, 1500},
        {"a balance that cannot be read changes nothing", 50, 1500, "Currency.All", 50, 1500},
        {"at the cap", 100, 1500, "", 100, 0},
        {"above the cap: trimmed", 130, 1500, "", 100, 0},
    };
    game.ExpectError("ZAVOD : RESOURCE INCREASE FAIL : 50001");
    game.ExpectError("ZAVOD : LOAD RESOURCE ALL FAIL. ERROR : 50001");
    game.ExpectError("CHARGE DEATHSTONE : NO BALANCE, NOTHING CHANGED");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Balances({{"AP", static_cast<double>(c.balance)}});
        // Taken before the stamp is set, as the fixed point from which the stamp's expected place
        // is worked out below.
        const DateTime set = Now();
        SetStampAge(c.stampAge);
        // Only an empty cache makes the run read the balances, so without this the refusal of that
        // read would not be met.
        if (std::string(c.fail) == "Currency.All") zr::Clear_cache();
        if (*c.fail) backend().RefuseNext(c.fail, "50001");
        // Runs through the hold at the end as well, so the flag is down again and the next case is
        // not turned away.
        Run(Resource::ChargeDeathstone_byTime());
        EXPECT_FALSE(Resource::isCharging_deathstone);
        EXPECT_EQ(BackendBalance("AP"), c.after);
        // A moved stamp was set within the first second or so of the run; a kept one is as set.
        std::optional<DateTime> stamp =
            DateTime::Parse14(userData::data_timeStamps[Resource::kStampDeathstone]);
        ASSERT_TRUE(stamp);
        // Positive when the stamp lies later than expected. For 1500 seconds the expected place is
        // 300 seconds before `set`; the run reads its own now a moment later, so the drift is
        // small but not below zero by more than rounding.
        const int64_t drift = (stamp->ms - set.AddSeconds(-static_cast<double>(c.newAge)).ms) / 1000;
        EXPECT_GE(drift, -1);
        // Equal ages mark a case whose stamp is kept, so it may not have moved forward at all.
        EXPECT_LE(drift, c.newAge == c.stampAge ? 0 : 2);
    }

    // A run within the 2000 ms hold of the last does nothing; one after it goes on.
    Balances({{"AP", 50}});
    SetStampAge(1500);
    // Started but not awaited, so the test can look at the run while it is still holding.
    engine::Task<void> first = Resource::ChargeDeathstone_byTime();
    game.Runtime().RunUntil([&] { return Cached("AP") == 52; }, 5);
    game.WaitReal(0.5);  // the stamp is moved; the run holds
    ASSERT_TRUE(Resource::isCharging_deathstone);
    // Puts two more stones within reach. If the second run were not turned away, the balance would
    // show it by going to 54.
    SetStampAge(1500);
    Run(Resource::ChargeDeathstone_byTime());
    // The run that was turned away must leave the flag up, since it belongs to the first run,
    // which has not finished.
    EXPECT_TRUE(Resource::isCharging_deathstone);
    EXPECT_EQ(BackendBalance("AP"), 52);
    Run(std::move(first));
    // The stamp set during the hold is still in place, so once the first run has ended the same
    // 1500 seconds give 52 + 2.
    Run(Resource::ChargeDeathstone_byTime());
    EXPECT_EQ(BackendBalance("AP"), 54);
}

TEST_F(ResourceTest, RegenerationWaitsForTodaysDailyReset) {
    // The daily check is left out on purpose here. The stamp set next is old enough for eight
    // stones, so an unchanged 50 can only come from the missing reset.
    Balances({{"AP", 50}});
    SetStampAge(5000);
    Run(Resource::ChargeDeathstone_byTime());
    EXPECT_EQ(BackendBalance("AP"), 50);
    // The flag must not stay up after the early end, or each later run would be turned away.
    EXPECT_FALSE(Resource::isCharging_deathstone);
    EXPECT_TRUE(recorder->sent.empty());
}

TEST_F(ResourceTest, TheDailyRefillTopsUpTicketsStonesAndTheFourCounters) {
    struct Case {
        int sweep;
        std::vector<std::string> charges;
        int sweepAfter;
    };
    // Tickets are filled up to 10: from 3 that takes 7, while 12 is already above and is neither
    // charged nor cut. Death stones go from 40 to 100. Each currency goes in a request of its own,
    // in this order.
    for (const Case& c : {Case{3, {"SW=7;", "AP=60;", "CE=10;", "CD=5;", "CP=1;", "CC=2;"}, 10},
                          Case{12, {"AP=60;", "CE=10;", "CD=5;", "CP=1;", "CC=2;"}, 12}}) {
        SCOPED_TRACE(c.sweep);
        Balances(
            {{"SW", static_cast<double>(c.sweep)}, {"AP", 40}, {"CE", 0}, {"CD", 0}, {"CC", 0}, {"CP", 0}});
        Run(Resource::Charge_full());
        std::vector<std::string> sent;
        for (auto& s : recorder->sent)
            if (s.call == "Charge") sent.push_back(s.args.at(0));
        // Compares all writes with the charges alone, so a Put or a subtraction slipped in between
        // would show.
        EXPECT_EQ(Changes().size(), sent.size()) << "every change is a charge";
        EXPECT_EQ(sent, c.charges);
        EXPECT_EQ(BackendBalance("SW"), c.sweepAfter);
        EXPECT_EQ(BackendBalance("AP"), 100);
        EXPECT_EQ(BackendBalance("CE"), 10);
        EXPECT_EQ(BackendBalance("CD"), 5);
        EXPECT_EQ(BackendBalance("CP"), 1);
        EXPECT_EQ(BackendBalance("CC"), 2);
        EXPECT_EQ(TextAt("window/hud/resource/right/deathstone/t"), "100");
    }
    // The death-stone counter is the recharge dialog's button.
    EXPECT_TRUE(game.Press("canvas/ui_new/window/hud/resource/right/deathstone"));
    EXPECT_TRUE(game.WaitActive("canvas/ui_new/window/dialog_chargeDeathstone", 2));
}

TEST_F(ResourceTest, TwoChangesStartedTogetherCompleteIndependently) {
    Balances({{"GE", 100}, {"DI", 4}});
    // Holds the backend's answers back, so that both changes are under way at the same time.
    svc().plugin().delivery().Hold();
    engine::Task<Resource::Change> charge = Resource::Increase("gem", 5);
    engine::Task<Resource::Change> subtract = Resource::Decrease("diamond", 10);
    game.WaitFrames(30);
    // Neither change may finish while the answers are held; this proves that the two really
    // overlap.
    EXPECT_FALSE(charge.IsDone());
    EXPECT_FALSE(subtract.IsDone());
    svc().plugin().delivery().Release();
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL : 42201");
    // The change started last is awaited first, so the order of waiting has no influence. Taking
    // 10 from 4 diamonds is refused, yet the gem charge beside it still goes through.
    EXPECT_TRUE(Run(std::move(subtract)).none());
    EXPECT_TRUE(Run(std::move(charge)).all());
    EXPECT_EQ(TextAt("window/hud/resource/right/gem/t"), "105");
    EXPECT_EQ(TextAt("window/hud/resource/right/diamond/t"), "4");
}

}  // namespace

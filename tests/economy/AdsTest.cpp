// The reward router: which handler a key selects, and the count of every payout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EconomyGame.h"
#include "core/states.h"
#include "core/time.h"
#include "lobby/ads.h"
#include "playerdata/userData_quests.h"
#include "playerdata/userData_stats.h"

namespace {

using namespace qm;

class Ads : public qmtest::EconomyGame {};

TEST_F(Ads, OnlyAPayoutThatPaidIsCountedAndAMissionChestIsMarkedOnlyOncePaid) {
    Balances({{"GE", 0}, {"BU", 0}, {"CP", 1}, {"SW", 0}});
    struct Case {
        const char* key;
        std::function<void()> fault;  // makes the handler refuse or fail
        bool paid;
        int dailyChest, weeklyChest;  // the chest the key marks, -1 for none
    };
    const std::vector<Case> cases = {
        {"missionAd_weekly_2", [] {}, true, -1, 2},
        {"missionAd_daily_0", [] {}, true, 0, -1},
        {"no_such_reward", [] {}, true, -1, -1},
        {"missionAd_daily_1", [&] { backend().RefuseNext("Currency.Charge", "50001"); }, false, -1, -1},
        // The handler fails inside its own step (the trusted clock is gone): the router must
        // see it although the failure never reaches its caller's stack.
        {"AD_CHARGE_SWEEP", [] { states::time = nullptr; }, false, -1, -1},
    };
    game.ExpectError("RESOURCE INCREASE ALL FAIL : 50001");
    game.ExpectError("ads: the reward AD_CHARGE_SWEEP was not paid: the trusted clock has not been made yet");
    qm::time* clock = states::time;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const int count = userData::count_watch_ad();
        const int stamps = userData::adStamp();
        c.fault();
        EXPECT_EQ(Run(ads::Show_rewarded(c.key)), c.paid);
        states::time = clock;
        EXPECT_EQ(userData::count_watch_ad(), count + (c.paid ? 1 : 0));
        EXPECT_EQ(userData::adStamp(), stamps + (c.paid ? 1 : 0));
        if (c.dailyChest >= 0) {
            EXPECT_TRUE(userData::Is_rewarded_dailyMission(c.dailyChest));
        }
        if (c.weeklyChest >= 0) {
            EXPECT_TRUE(userData::Is_rewarded_weeklyMission(c.weeklyChest));
        }
        game.WaitReal(1);
    }
    EXPECT_FALSE(userData::Is_rewarded_dailyMission(1)) << "a refused chest stays to be paid";
    EXPECT_FALSE(userData::Is_rewarded_dailyMission(2));
    EXPECT_FALSE(userData::Is_rewarded_weeklyMission(0));
    EXPECT_FALSE(userData::Is_rewarded_weeklyMission(1));
    EXPECT_EQ(BackendBalance("SW"), 0) << "the failed charge added no ticket";
}

}  // namespace

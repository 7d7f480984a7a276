// The reward router: which handler a key selects, and the count of every payout.
#include <gtest/gtest.h>

#include <string>

#include "EconomyGame.h"
#include "economy/ads.h"
#include "playerdata/userData_quests.h"
#include "playerdata/userData_stats.h"

namespace {

using namespace qm;

class Ads : public qmtest::EconomyGame {};

TEST_F(Ads, EveryPayoutIsCountedAndAMissionKeyMarksItsChest) {
    struct Case {
        const char* key;
        int dailyChest, weeklyChest;  // the chest the key marks, -1 for none
    } cases[] = {{"missionAd_weekly_2", -1, 2}, {"missionAd_daily_0", 0, -1}, {"no_such_reward", -1, -1}};
    for (const Case& c : cases) {
        const int count = userData::count_watch_ad();
        ads::Show_rewarded(c.key);
        EXPECT_EQ(userData::count_watch_ad(), count + 1) << c.key << ": counted before the router returns";
        for (int chest = 0; chest < 3; ++chest) {
            if (chest == c.dailyChest) {
                EXPECT_TRUE(userData::Is_rewarded_dailyMission(chest)) << c.key;
            }
            if (chest == c.weeklyChest) {
                EXPECT_TRUE(userData::Is_rewarded_weeklyMission(chest)) << c.key;
            }
        }
        game.WaitReal(1);
    }
    EXPECT_FALSE(userData::Is_rewarded_dailyMission(2));
    EXPECT_FALSE(userData::Is_rewarded_weeklyMission(0));
}

}  // namespace

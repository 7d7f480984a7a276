// The payouts of both recharge dialogs: a second press while a charge runs pays nothing, and a
// charge that the backend refuses at any of its steps leaves the player as before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EconomyGame.h"
#include "core/Waiting.h"
#include "economy/Dialog_chargeStoneDeath.h"
#include "economy/Dialog_chargeSweep.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData_stats.h"

namespace {

using namespace qm;

const std::string kStone = "canvas/ui_new/window/dialog_chargeDeathstone/layout/product/";
const std::string kSweep = "canvas/ui_new/window/dialog_chargeSweep/layout/product/";

// One button of a recharge dialog: how to open its dialog, its path, its cool-down stamp, the
// balances it changes (currency codes) before a press and after one charge.
struct Button {
    const char* name;
    bool sweep;
    std::string path;
    const char* stamp;  // "" for a paid charge
    std::vector<std::pair<std::string, int>> before;
    std::vector<int> afterOne;
};

const std::vector<Button>& Buttons() {
    static const std::vector<Button> buttons = {
        {"free death stones",
         false,
         kStone + "ad/btn_ad",
         "AD_CHARGE_STONEDEATH",
         {{"AP", 50}, {"GE", 1000}, {"CD", 5}, {"CE", 10}},
         {60, 1000, 4, 10}},
        {"paid death stones",
         false,
         kStone + "gem/btn_gem",
         "",
         {{"AP", 50}, {"GE", 1000}, {"CD", 5}, {"CE", 10}},
         {80, 700, 5, 9}},
        {"free sweep ticket",
         true,
         kSweep + "ad/btn_ad",
         "AD_CHARGE_SWEEP",
         {{"SW", 2}, {"GE", 1000}, {"CP", 1}, {"CC", 2}},
         {3, 1000, 0, 2}},
        {"paid sweep ticket",
         true,
         kSweep + "gem/btn_gem",
         "",
         {{"SW", 2}, {"GE", 1000}, {"CP", 1}, {"CC", 2}},
         {3, 500, 1, 1}},
    };
    return buttons;
}

class ChargePayout : public qmtest::EconomyGame {
  protected:
    DateTime Now() { return Run(states::time->getNow()); }
    void Hold(const Button& b) {
        // The stamp card a free charge opens would cover the next case's buttons.
        userData::isShow_adStamp(false);
        std::vector<services::ItemModel> items;
        for (const auto& [code, amount] : b.before) items.push_back({code, static_cast<double>(amount)});
        Balances(std::move(items));
        // Both free charges are open: their stamps lie two hours back.
        for (const char* stamp : {"AD_CHARGE_STONEDEATH", "AD_CHARGE_SWEEP"})
            TimeManager_stamp::SetDateTimeStamp(stamp, Now().AddSeconds(-7200));
    }
    std::vector<int> Held(const Button& b) {
        std::vector<int> out;
        for (const auto& [code, amount] : b.before) out.push_back(static_cast<int>(BackendBalance(code)));
        return out;
    }
    static std::vector<int> Amounts(const Button& b) {
        std::vector<int> out;
        for (const auto& [code, amount] : b.before) out.push_back(amount);
        return out;
    }
    std::string StampText(const char* stamp) {
        auto it = userData::data_timeStamps.find(stamp);
        return it == userData::data_timeStamps.end() ? "" : it->second;
    }
    void Open(const Button& b) {
        if (b.sweep)
            Dialog_chargeSweep::Show();
        else
            Dialog_chargeStoneDeath::Show_dialog();
        game.WaitReal(1.5);
    }
};

TEST_F(ChargePayout, ASecondPressWhileAChargeRunsPaysNothing) {
    for (const Button& b : Buttons()) {
        SCOPED_TRACE(b.name);
        Hold(b);
        Open(b);
        const int watched = userData::count_watch_ad();
        PressTwice(b.path);
        EXPECT_EQ(Held(b), b.afterOne) << "one charge";
        EXPECT_EQ(userData::count_watch_ad(), watched + (*b.stamp ? 1 : 0)) << "one reward payout";
        if (*b.stamp) {
            EXPECT_FALSE(Run(TimeManager_stamp::isFinish(b.stamp, 1800))) << "the cool-down runs";
        }
        EXPECT_FALSE(Waiting::isWaiting);
    }
}

TEST_F(ChargePayout, ARefusalAtAnyStepLeavesThePlayerAsBefore) {
    // The n-th request of a call is refused; the requests before it go through. The free
    // charges lower their counter, then add; the paid death stones lower the counter, take the
    // gems, then add; the paid sweep ticket takes the gems, lowers the counter, then adds.
    struct Case {
        size_t button;
        const char* step;
        const char* call;
        int passed;  // requests of the call that go through first
    };
    const std::vector<Case> cases = {
        {0, "the counter", "Currency.Subtract", 0}, {0, "the stones", "Currency.Charge", 0},
        {1, "the counter", "Currency.Subtract", 0}, {1, "the gems", "Currency.Subtract", 1},
        {1, "the stones", "Currency.Charge", 0},    {2, "the counter", "Currency.Subtract", 0},
        {2, "the ticket", "Currency.Charge", 0},    {3, "the gems", "Currency.Subtract", 0},
        {3, "the counter", "Currency.Subtract", 1}, {3, "the ticket", "Currency.Charge", 0},
    };
    game.ExpectError("FAIL : 50001");
    for (const Case& c : cases) {
        const Button& b = Buttons()[c.button];
        SCOPED_TRACE(std::string(b.name) + ", refused at " + c.step);
        Hold(b);
        Open(b);
        const std::string stamp = *b.stamp ? StampText(b.stamp) : "";
        const int watched = userData::count_watch_ad();
        backend().PassNext(c.call, c.passed);
        backend().RefuseNext(c.call, "50001");
        PressAndSettle(b.path);
        EXPECT_EQ(Held(b), Amounts(b)) << "every balance as before";
        if (*b.stamp) {
            EXPECT_EQ(StampText(b.stamp), stamp) << "the cool-down as before";
        }
        EXPECT_EQ(userData::count_watch_ad(), watched) << "no payout is counted";
        EXPECT_FALSE(Waiting::isWaiting);
    }
}

}  // namespace

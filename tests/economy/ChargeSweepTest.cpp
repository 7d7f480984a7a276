// The sweep-ticket recharge dialog: the refusals of both buttons in their order, the cap of 5
// tickets, the 500-gem price and the payouts, pressed through the dialog's own buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomyGame.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/tool.h"
#include "economy/Dialog_chargeSweep.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/timer_leftTime_chargeSweep.h"
#include "playerdata/userData.h"

namespace {

using namespace qm;

// Label paths for TextAt start below the interface root and are appended directly, so the trailing
// slash matters. Press and FindPath get the full canvas path of the two buttons instead.
const std::string kPanel = "window/dialog_chargeSweep/";
const std::string kBtnAd = "canvas/ui_new/window/dialog_chargeSweep/layout/product/ad/btn_ad";
const std::string kBtnGem = "canvas/ui_new/window/dialog_chargeSweep/layout/product/gem/btn_gem";

class ChargeSweep : public qmtest::EconomyGame {
  protected:
    // A free charge would open the stamp card over the dialog, in front of its buttons.
    ChargeSweep() { userData::isShow_adStamp(false); }
    DateTime Now() { return Run(states::time->getNow()); }
    // The free charge's cool-down: started `seconds` ago.
    void StampAge(double seconds) {
        // The stamp holds the start of the cool-down, so an age of 60 leaves 1740 of the 1800
        // seconds that Cooling checks, and an age of 7200 leaves none.
        TimeManager_stamp::SetDateTimeStamp("AD_CHARGE_SWEEP", Now().AddSeconds(-seconds));
    }
    bool Cooling() { return !Run(TimeManager_stamp::isFinish("AD_CHARGE_SWEEP", 1800)); }
    // Builds the expected refusal by putting another sheet text in place of the six characters of
    // "{name}". The sheet text has to contain that mark: without it find returns npos and replace
    // throws std::out_of_range.
    static std::string NotEnough(int nameId) {
        std::string t = json::strUI(265);
        return t.replace(t.find("{name}"), 6, json::strUI(nameId));
    }
    // Opens the dialog and lets its labels arrive.
    void Open() {
        Dialog_chargeSweep::Show();
        game.WaitReal(1.5);
    }
};

TEST_F(ChargeSweep, EachPressIsRefusedInOrderOrPaysOneTicket) {
    struct Case {
        const char* name;
        int sweep, gem, leftAd, leftGem;
        bool cooling;
        // A reference, because the cool-down check tells the free button from the paid one by
        // address. Rows must name kBtnAd or kBtnGem themselves; an equal copy of the path would
        // count as not free.
        const std::string& button;
        std::string toast;  // "" when the charge goes through
        int sweepAfter, gemAfter, leftAdAfter, leftGemAfter;
    };
    const std::string no = json::strUI(239);
    // Rows with two reasons to refuse pin the order: with 5 tickets and no paid charge left, the
    // toast names the counter, not the cap. The row with 10 tickets shows that the cap also holds
    // above 5, not just at it.
    const std::vector<Case> cases = {
        {"free charge", 4, 0, 1, 2, false, kBtnAd, "", 5, 0, 0, 2},
        {"paid charge", 4, 1000, 1, 2, false, kBtnGem, "", 5, 500, 1, 1},
        {"free at the cap of 5", 5, 0, 1, 2, false, kBtnAd, no, 5, 0, 1, 2},
        {"paid at the cap of 5", 5, 1000, 1, 2, false, kBtnGem, no, 5, 1000, 1, 2},
        {"free after the refill to 10", 10, 0, 1, 2, false, kBtnAd, no, 10, 0, 1, 2},
        {"paid at the cap with none left", 5, 1000, 1, 0, false, kBtnGem, NotEnough(7009), 5, 1000, 1, 0},
        {"499 gems", 3, 499, 1, 2, false, kBtnGem, NotEnough(301), 3, 499, 1, 2},
        {"no paid charge left", 3, 1000, 1, 0, false, kBtnGem, NotEnough(7009), 3, 1000, 1, 0},
        {"no free charge left", 3, 0, 0, 2, false, kBtnAd, no, 3, 0, 0, 2},
        {"free charge cooling down", 3, 0, 1, 2, true, kBtnAd, no, 3, 0, 1, 2},
    };
    // Opened once, before any row sets its balances, so each press has to be judged by the
    // balances of that moment and not by those at opening.
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets all four balances on the backend and reloads the cache, so no row depends on what
        // the row before it paid or received.
        Balances({{"SW", static_cast<double>(c.sweep)},
                  {"GE", static_cast<double>(c.gem)},
                  {"CP", static_cast<double>(c.leftAd)},
                  {"CC", static_cast<double>(c.leftGem)}});
        StampAge(c.cooling ? 60 : 7200);
        Toast::Hide();
        // The comparison is exact: a charge that goes through must show no toast at all during the
        // 3 seconds.
        EXPECT_EQ(PressAndSettle(c.button), c.toast);
        // Read from the backend rather than the labels or the cache, so a change that is only
        // displayed would not pass.
        EXPECT_EQ(BackendBalance("SW"), c.sweepAfter);
        EXPECT_EQ(BackendBalance("GE"), c.gemAfter);
        EXPECT_EQ(BackendBalance("CP"), c.leftAdAfter);
        EXPECT_EQ(BackendBalance("CC"), c.leftGemAfter);
        // Only a free charge that went through restarts the cool-down.
        EXPECT_EQ(Cooling(), c.cooling || (&c.button == &kBtnAd && c.toast.empty()));
        EXPECT_FALSE(Waiting::isWaiting);
    }
}

TEST_F(ChargeSweep, LabelsShowTheBalancesTheDailySizesAndTheFreeButtonsCountdown) {
    // Four tickets leave room for exactly one charge below the cap of 5, although the label counts
    // against 10.
    Balances({{"SW", 4}, {"GE", 1200}, {"CP", 1}, {"CC", 2}});
    StampAge(7200);
    Open();
    EXPECT_EQ(TextAt(kPanel + "layout/top/t_title"), json::strUI(240));
    EXPECT_EQ(TextAt(kPanel + "layout/top/resource/sweep/t"),
              json::strUI(227) + " : " + tool::Set_yellow("4") + "/10");
    EXPECT_EQ(TextAt(kPanel + "layout/top/resource/gem/t"), "1200");
    EXPECT_EQ(TextAt(kPanel + "layout/product/ad/desc/t"),
              json::strUI(7009) + " : " + tool::Set_yellow("1") + "/1");
    EXPECT_EQ(TextAt(kPanel + "layout/product/gem/desc/t"),
              json::strUI(7009) + " : " + tool::Set_yellow("2") + "/2");
    EXPECT_EQ(TextAt(kPanel + "layout/product/gem/btn_gem/t"), "500");
    EXPECT_EQ(TextAt(kPanel + "layout/product/ad/btn_ad/t"), json::strUI(2004));

    PressAndSettle(kBtnAd);
    EXPECT_EQ(TextAt(kPanel + "layout/top/resource/sweep/t"),
              json::strUI(227) + " : " + tool::Set_yellow("5") + "/10");
    EXPECT_EQ(TextAt(kPanel + "layout/product/ad/desc/t"),
              json::strUI(7009) + " : " + tool::Set_yellow("0") + "/1");
    engine::GameObject* btn = engine::FindPath(kBtnAd);
    // An assertion that ends the test here, since the checks below on the countdown's text and
    // removal mean nothing if it never started.
    ASSERT_NE(btn->GetComponent<timer_leftTime_chargeSweep>(), nullptr);
    EXPECT_NE(TextAt(kPanel + "layout/product/ad/btn_ad/t"), json::strUI(2004));  // the time left
    EXPECT_FALSE(engine::Get(*btn, "icon")->activeSelf());

    // Once the cool-down is over the countdown hands the button back and goes.
    StampAge(1801);
    // The stamp is now one second past the 1800, and this wait gives the running countdown time to
    // notice it without the dialog being reopened.
    game.WaitReal(1);
    EXPECT_EQ(btn->GetComponent<timer_leftTime_chargeSweep>(), nullptr);
    EXPECT_EQ(TextAt(kPanel + "layout/product/ad/btn_ad/t"), json::strUI(2004));
}

TEST_F(ChargeSweep, ARefusedPaymentAddsNoTicket) {
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL : 50001");
    Balances({{"SW", 2}, {"GE", 1000}, {"CP", 1}, {"CC", 2}});
    Open();
    // Only the next subtraction is refused. The paid charge takes its gems first, so it fails
    // before the counter or the tickets are touched.
    backend().RefuseNext("Currency.Subtract", "50001");
    PressAndSettle(kBtnGem);
    EXPECT_EQ(BackendBalance("SW"), 2);
    EXPECT_EQ(BackendBalance("GE"), 1000);
    EXPECT_EQ(BackendBalance("CC"), 2);
    EXPECT_FALSE(Waiting::isWaiting);
}

}  // namespace

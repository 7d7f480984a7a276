// The death-stone recharge dialog: the refusals of both buttons in their order, the cap of
// 100 that a charge only fills up to, the 300-gem price, the labels and the free button's
// countdown, pressed through the dialog's own buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomyGame.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/tool.h"
#include "economy/Dialog_chargeStoneDeath.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/timer_leftTime_chargeDeathStone.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"

namespace {

using namespace qm;

const std::string kPanel = "window/dialog_chargeDeathstone/";
const std::string kBtnAd = "canvas/ui_new/window/dialog_chargeDeathstone/layout/product/ad/btn_ad";
const std::string kBtnGem = "canvas/ui_new/window/dialog_chargeDeathstone/layout/product/gem/btn_gem";

class ChargeStoneDeath : public qmtest::EconomyGame {
  protected:
    // A free charge would open the stamp card over the dialog, in front of its buttons.
    ChargeStoneDeath() { userData::isShow_adStamp(false); }
    DateTime Now() { return Run(states::time->getNow()); }
    // The free charge's cool-down: started `seconds` ago.
    void StampAge(double seconds) {
        TimeManager_stamp::SetDateTimeStamp("AD_CHARGE_STONEDEATH", Now().AddSeconds(-seconds));
    }
    bool Cooling() { return !Run(TimeManager_stamp::isFinish("AD_CHARGE_STONEDEATH", 1800)); }
    // Stones, gems, free and paid charges left, on the backend and in the cache.
    void Hold(int stones, int gem, int leftAd, int leftGem) {
        Balances({{"AP", static_cast<double>(stones)},
                  {"GE", static_cast<double>(gem)},
                  {"CD", static_cast<double>(leftAd)},
                  {"CE", static_cast<double>(leftGem)}});
    }
    std::vector<int64_t> Held() {
        return {BackendBalance("AP"), BackendBalance("GE"), BackendBalance("CD"), BackendBalance("CE")};
    }
    // Opens the dialog and lets its labels arrive.
    void Open() {
        Dialog_chargeStoneDeath::Show_dialog();
        game.WaitReal(1.5);
    }
};

TEST_F(ChargeStoneDeath, EachPressIsRefusedInOrderOrFillsUpToTheCap) {
    struct Case {
        const char* name;
        std::vector<int64_t> before;  // stones, gems, free and paid charges left
        bool cooling;
        const std::string& button;
        std::string toast;  // "" when the charge goes through (no refusal)
        std::vector<int64_t> after;
    };
    const std::string no = json::strUI(239);
    std::string noGems = json::strUI(265);
    noGems.replace(noGems.find("{name}"), 6, json::strUI(301));
    const std::vector<Case> cases = {
        {"free charge", {50, 0, 5, 10}, false, kBtnAd, "", {60, 0, 4, 10}},
        {"free charge up to the cap", {95, 0, 5, 10}, false, kBtnAd, "", {100, 0, 4, 10}},
        {"free charge to the cap exactly", {90, 0, 1, 10}, false, kBtnAd, "", {100, 0, 0, 10}},
        {"paid charge", {50, 1000, 5, 10}, false, kBtnGem, "", {80, 700, 5, 9}},
        {"paid charge up to the cap, full price", {75, 300, 5, 1}, false, kBtnGem, "", {100, 0, 5, 0}},
        {"free at the cap", {100, 0, 5, 10}, false, kBtnAd, no, {100, 0, 5, 10}},
        {"paid above the cap", {120, 1000, 5, 10}, false, kBtnGem, no, {120, 1000, 5, 10}},
        {"no free charge left, cool-down over", {50, 0, 0, 10}, false, kBtnAd, no, {50, 0, 0, 10}},
        {"no free charge left before the cool-down", {50, 0, 0, 10}, true, kBtnAd, no, {50, 0, 0, 10}},
        {"the cap before the cool-down", {100, 0, 5, 10}, true, kBtnAd, no, {100, 0, 5, 10}},
        {"free charge cooling down", {50, 0, 5, 10}, true, kBtnAd, json::strUI(7015), {50, 0, 5, 10}},
        {"299 gems", {50, 299, 5, 10}, false, kBtnGem, noGems, {50, 299, 5, 10}},
        {"gems before the paid counter and the cap",
         {100, 299, 5, 0},
         false,
         kBtnGem,
         noGems,
         {100, 299, 5, 0}},
        {"no paid charge left", {50, 1000, 5, 0}, false, kBtnGem, no, {50, 1000, 5, 0}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(static_cast<int>(c.before[0]), static_cast<int>(c.before[1]), static_cast<int>(c.before[2]),
             static_cast<int>(c.before[3]));
        StampAge(c.cooling ? 60 : 7200);
        const int watched = userData::count_watch_ad();
        // A charge that goes through may finish the advert quest, whose toast is no refusal.
        const std::string toast = PressAndSettle(c.button);
        if (c.toast.empty())
            EXPECT_TRUE(toast != no && toast != noGems && toast != json::strUI(7015)) << toast;
        else
            EXPECT_EQ(toast, c.toast);
        EXPECT_EQ(Held(), c.after);
        const bool freePaid = &c.button == &kBtnAd && c.toast.empty();
        // Only a free charge that went through restarts the cool-down, and only it is a reward.
        EXPECT_EQ(Cooling(), c.cooling || freePaid);
        EXPECT_EQ(userData::count_watch_ad(), watched + (freePaid ? 1 : 0));
        EXPECT_FALSE(Waiting::isWaiting);
    }
}

TEST_F(ChargeStoneDeath, LabelsShowTheBalancesTheDailySizesAndTheFreeButtonsCountdown) {
    Hold(95, 1200, 3, 7);
    StampAge(7200);
    Open();
    EXPECT_FALSE(Waiting::isWaiting);
    std::string desc = json::strUI(237);
    desc.replace(desc.find("{min}"), 5, tool::Set_yellow("10"));
    desc.replace(desc.find("{count}"), 7, tool::Set_yellow("1"));
    const std::vector<std::pair<std::string, std::string>> labels = {
        {"layout/top/t_title", json::strUI(225)},
        {"layout/desc/t", desc},
        {"layout/top/resource/stone_death/t", tool::Set_yellow("95") + "/100"},
        {"layout/top/resource/gem/t", "1200"},
        {"layout/product/ad/icon/t", "+10"},
        {"layout/product/gem/icon/t", "+30"},
        {"layout/product/gem/btn_gem/t", "300"},
        {"layout/product/ad/desc/t", json::strUI(7009) + " : " + tool::Set_yellow("3") + "/5"},
        {"layout/product/gem/desc/t", json::strUI(7009) + " : " + tool::Set_yellow("7") + "/10"},
        {"layout/product/ad/btn_ad/t", json::strUI(2004)},
    };
    for (const auto& [path, text] : labels) EXPECT_EQ(TextAt(kPanel + path), text) << path;

    PressAndSettle(kBtnAd);
    EXPECT_EQ(TextAt(kPanel + "layout/top/resource/stone_death/t"), tool::Set_yellow("100") + "/100");
    EXPECT_EQ(TextAt(kPanel + "layout/product/ad/desc/t"),
              json::strUI(7009) + " : " + tool::Set_yellow("2") + "/5");
    engine::GameObject* btn = engine::FindPath(kBtnAd);
    ASSERT_NE(btn->GetComponent<timer_leftTime_chargeDeathStone>(), nullptr);
    EXPECT_NE(TextAt(kPanel + "layout/product/ad/btn_ad/t"), json::strUI(2004));  // the time left
    EXPECT_FALSE(engine::Get(*btn, "icon")->activeSelf());

    // Once the cool-down is over the countdown hands the button back and goes, with the
    // dialog left open.
    StampAge(1801);
    game.WaitReal(1);
    EXPECT_EQ(btn->GetComponent<timer_leftTime_chargeDeathStone>(), nullptr);
    EXPECT_EQ(TextAt(kPanel + "layout/product/ad/btn_ad/t"), json::strUI(2004));

    // Both close buttons hide it.
    for (const char* close : {"btn_close", "layout/btns/btn_close"}) {
        Open();
        EXPECT_TRUE(game.Press("canvas/ui_new/" + kPanel + close));
        EXPECT_TRUE(game.WaitInactive("canvas/ui_new/" + kPanel.substr(0, kPanel.size() - 1), 1)) << close;
    }
}

TEST_F(ChargeStoneDeath, ARefusedCounterAddsNoStones) {
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL : 50001");
    Open();
    for (const std::string* button : {&kBtnAd, &kBtnGem}) {
        SCOPED_TRACE(*button);
        Hold(50, 1000, 5, 10);
        StampAge(7200);
        backend().RefuseNext("Currency.Subtract", "50001");
        PressAndSettle(*button);
        EXPECT_EQ(Held(), (std::vector<int64_t>{50, 1000, 5, 10}));
        EXPECT_FALSE(Cooling());
        EXPECT_FALSE(Waiting::isWaiting);
    }
}

}  // namespace

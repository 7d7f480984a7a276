// The advertisement-stamp card: the day's limit and the card's size, the full card's gems,
// the switch that opens the card, the day's roll-over and the battle's slow speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomyGame.h"
#include "battle/Battle.h"
#include "core/Timespeed.h"
#include "core/configs.h"
#include "economy/Dialog_adStamp.h"
#include "engine/Time.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "playerdata/userData_sys.h"

namespace {

using namespace qm;

const std::string kPanel = "window/dialog_adStamp/";

class AdStamp : public qmtest::EconomyGame {
  protected:
    bool Shown() {
        engine::GameObject* p = Dialog_adStamp::tr();
        return p && p->activeSelf();
    }
    int StampsDrawn() {
        int n = 0;
        for (int i = 0; i < 20; ++i)
            n += engine::Find(*qm::v::trUI(), kPanel + "layout/items/" + std::to_string(i) + "/icon")
                     ->activeSelf();
        return n;
    }
};

TEST_F(AdStamp, APayoutStampsWithinTheDaysLimitAndTheCardsSize) {
    struct Case {
        const char* name;
        int stamps, today;
        bool switchOn;
        int stampsAfter, todayAfter;
        bool opens;
        int gems;
    };
    const std::vector<Case> cases = {
        {"a first stamp", 0, 0, true, 1, 1, true, 0},
        {"the 20th stamp pays and empties the card", 19, 2, true, 0, 3, true, 2000},
        {"five today already", 5, 5, true, 5, 5, false, 0},
        {"the switch off stamps silently", 3, 0, false, 4, 1, false, 0},
        // A full card can only be left by a payment that was not taken: it is paid first.
        {"a stored full card is paid, then stamped", 20, 0, true, 1, 1, true, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Balances({{"GE", 0}});
        userData::adStamp(c.stamps);
        userData::watchedAd_today(c.today);
        userData::isShow_adStamp(c.switchOn);
        Dialog_adStamp::Hide();
        Run(Dialog_adStamp::Increase_watchedAd_today());
        EXPECT_EQ(userData::adStamp(), c.stampsAfter);
        EXPECT_EQ(userData::watchedAd_today(), c.todayAfter);
        EXPECT_EQ(Shown(), c.opens);
        if (c.opens) {
            EXPECT_EQ(StampsDrawn(), c.stampsAfter);
        }
        game.WaitReal(2);
        EXPECT_EQ(BackendBalance("GE"), c.gems);
    }
}

TEST_F(AdStamp, AFullCardWhoseGemsWereNotTakenStaysFullAndPaysOnceLater) {
    Balances({{"GE", 0}});
    userData::adStamp(19);
    userData::watchedAd_today(0);
    userData::isShow_adStamp(false);
    // The gems' charge is carried out but its answer is lost: to the game nothing was taken.
    backend().LoseAnswerNext("Currency.Charge", "connection reset");
    game.ExpectError("RESOURCE INCREASE ALL FAIL : connection reset");
    game.ExpectError("ADSTAMP : THE GEMS OF THE FULL CARD WERE NOT TAKEN");
    Run(Dialog_adStamp::Increase_watchedAd_today());
    EXPECT_EQ(userData::adStamp(), 20) << "the card empties only once its gems were taken";
    EXPECT_EQ(BackendBalance("GE"), 2000);

    // The next payout sends the card's payment again under the same request id: the backend
    // applied it already, so the card empties and nothing more is paid.
    Run(Dialog_adStamp::Increase_watchedAd_today());
    EXPECT_EQ(userData::adStamp(), 1);
    EXPECT_EQ(BackendBalance("GE"), 2000);
    const std::vector<std::string> ids = ChargeIds();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_FALSE(ids[0].empty());
}

TEST_F(AdStamp, TheDaysRollOverForgetsTodaysCountAndKeepsTheCard) {
    userData::adStamp(7);
    userData::watchedAd_today(5);
    Dialog_adStamp::Init_daily();
    EXPECT_FALSE(userData::data_player_stats.contains("WATCHED_AD_TODAY"));
    EXPECT_EQ(userData::watchedAd_today(), 0);
    EXPECT_EQ(userData::adStamp(), 7);
}

TEST_F(AdStamp, TheCardAlwaysShowsFiveADayAndTwentySlots) {
    configs::limitWatchAd_daily = 7;
    userData::adStamp(12);
    userData::watchedAd_today(3);
    Dialog_adStamp::Show();
    EXPECT_EQ(TextAt(kPanel + "layout/top/t_title"), json::strUI(273));
    EXPECT_EQ(TextAt(kPanel + "layout/desc/t"), json::strUI(272));
    EXPECT_EQ(TextAt(kPanel + "layout/top/resource/watched/t"), json::strUI(274) + " : 3 / 5");
    EXPECT_EQ(TextAt(kPanel + "layout/items/19/bg/t"), "2000");
    EXPECT_EQ(StampsDrawn(), 12);
    EXPECT_TRUE(game.ExpectLog("**************** adStamp : 12 / 20"));
}

TEST_F(AdStamp, InsideABattleTheCardSlowsTheGameUntilItCloses) {
    auto& speed = qm::v::trSystem()->AddComponent<Timespeed>();
    game.WaitFrames(2);
    speed.Set_speed("speed2x");
    game.WaitReal(1);
    states::isIngamePlay = true;
    Battle::isStartedWave = true;  // the speed comes back only once the waves have started
    Dialog_adStamp::Show();
    game.WaitReal(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    game.Press("canvas/ui_new/window/dialog_adStamp/layout/btns/btn_close");
    game.WaitReal(1);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f);
    Battle::isStartedWave = false;
    Dialog_adStamp::Show();
    game.WaitReal(1);
    Dialog_adStamp::Hide();
    game.WaitReal(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f) << "before the first placement the speed stays";
    states::isIngamePlay = false;
}

}  // namespace

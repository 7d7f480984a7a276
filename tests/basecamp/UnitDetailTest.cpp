// The lobby's unit detail: its stat rows, part slots and grade bonuses, and the level-up and
// grade-up with their buttons, prices and refusals.
#include <gtest/gtest.h>

#include <string>

#include "BasecampGame.h"
#include "basecamp/Dialog_unitDetail.h"
#include "core/Toast.h"
#include "core/tool.h"
#include "core/v.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/userData.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_unit.h"

namespace {

using namespace qm;

const std::string kLayout = "window/dialog_unitDetail/layout/";

class UnitDetail : public qmtest::BasecampGame {
  protected:
    bool Shown(const std::string& path) {
        engine::GameObject* o = engine::Find(*v::trUI_new(), path);
        return o && o->activeInHierarchy();
    }
    // Gives unit 0 that grade and level and opens its detail; lets the balances arrive.
    void Open(int grade, int level) {
        // Grade and level are written before the dialog is shown, so that it draws the new values.
        userData::Set_gradeId("unit", 0, grade);
        userData::Set_levelId("unit", 0, level);
        Dialog_unitDetail::Show(0);
        game.WaitReal(1.0);
    }
};

TEST_F(UnitDetail, TheStatRowsShowTheStoredRecord) {
    // A reference into the live record, so the assignments below change what the dialog will read
    // without any save or reload.
    userData::ItemStats& stats = *userData::unit_stats(0);
    stats["critical_rate"] = Value(0.05f);
    stats["cool_atk"] = Value(0.5f);
    stats["hp"] = Value(120.0f);
    Open(0, 0);
    // Rates are stored as fractions and shown as percentages, so 0.05 becomes 5. The attack
    // cooldown of 0.5 is shown as one attack per 0.5 seconds, and hp is shown as it is.
    EXPECT_EQ(TextAt(kLayout + "stats/critical_rate/t_amount"), tool::Set_yellow("5") + "%");
    EXPECT_EQ(TextAt(kLayout + "stats/atk_speed/t_amount"), tool::Set_yellow("1 / 0.5") + "s");
    EXPECT_EQ(TextAt(kLayout + "stats/hp/t_amount"), tool::Set_yellow("120"));
    // Level ids count from zero and the display from one: id 0 reads as level 1, and the cap is
    // raised by one in the same way.
    EXPECT_EQ(TextAt(kLayout + "level/t_name"), json::strUI(201) + ". " + tool::Set_yellow("1") + " / " +
                                                    std::to_string(json_unit::levelId_max(0) + 1));
    // A grade-0 unit has no grade bonuses; unit 0 has three part slots, all empty.
    EXPECT_FALSE(Shown(kLayout + "stats_grade"));
    EXPECT_TRUE(Shown(kLayout + "part/2"));
    EXPECT_FALSE(Shown(kLayout + "part/3"));
    // A dash stands for a slot without a part.
    EXPECT_EQ(TextAt(kLayout + "part/0/t_type"), "-");
}

TEST_F(UnitDetail, LevelAndGradeButtonsFollowTheCapsAndPrices) {
    struct Case {
        const char* name;
        int grade, level;
        bool levelup;
        // The prices are compared only when the button is expected, so rows with a hidden button
        // leave them empty.
        const char* levelPrice;
        bool gradeup;
        const char* gradePrice;
    };
    // Levels here are ids, so a common unit stops at 4 and an epic one at 9, while a mythic one
    // can still rise from 9. The level price follows the level id, with 10 at id 0 and 80 at id 3,
    // and the grade price follows the current grade.
    const Case cases[] = {
        {"a common unit at its cap", 0, 4, false, "", false, ""},
        {"a common unit below its cap", 0, 3, true, "80", false, ""},
        {"a rare unit has no grade-up", 1, 0, true, "10", false, ""},
        {"an epic unit at its cap", 3, 9, false, "", true, "200"},
        {"a mythic unit", 5, 9, true, "500", true, "800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.grade, c.level);
        EXPECT_EQ(Shown(kLayout + "btns/btn_levelup"), c.levelup);
        if (c.levelup) {
            EXPECT_EQ(TextAt(kLayout + "btns/btn_levelup/t_price"), c.levelPrice);
        }
        EXPECT_EQ(Shown(kLayout + "btns/btn_gradeup"), c.gradeup);
        if (c.gradeup) {
            EXPECT_EQ(TextAt(kLayout + "btns/btn_gradeup/t_amount"), c.gradePrice);
        }
    }
}

TEST_F(UnitDetail, ALevelUpPaysItsPriceAndARefusalOrAFailedPaymentChangesNothing) {
    // Exactly the price of the step from level id 3, so the payment must be allowed and must leave
    // zero.
    Balances({{"SS", 80}});
    Open(0, 3);
    Run(Dialog_unitDetail::Press_levelup());
    EXPECT_EQ(userData::Get_levelId("unit", 0), 4);
    EXPECT_EQ(BackendBalance("SS"), 0);
    EXPECT_FALSE(Shown(kLayout + "btns/btn_levelup"));  // at the common cap now

    // One stone short of the 20 that the step from level id 1 costs. The button stays visible but
    // is marked as disabled, and a press brings a toast instead of a payment.
    Balances({{"SS", 19}});
    Open(0, 1);
    EXPECT_TRUE(Shown(kLayout + "btns/btn_levelup/dis"));
    Run(Dialog_unitDetail::Press_levelup());
    EXPECT_TRUE(Toast::isShow);
    EXPECT_EQ(userData::Get_levelId("unit", 0), 1);

    Balances({{"SS", 20}});
    // This time the balance is sufficient, so the press gets as far as the payment, which the
    // backend refuses. The level may rise only once the payment is through, so both level and
    // balance keep their values.
    backend().RefuseNext("Currency.Subtract", "50001");
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL : 50001");
    Run(Dialog_unitDetail::Press_levelup());
    EXPECT_EQ(userData::Get_levelId("unit", 0), 1);
    EXPECT_EQ(BackendBalance("SS"), 20);
}

TEST_F(UnitDetail, AGradeUpFromEpicPaysGradeStonesAndMovesTheLevelCap) {
    // Enough for exactly two steps: epic to legend costs 200 and leaves 400, and legend to mythic
    // takes those 400.
    Balances({{"SU", 600}});
    Open(3, 9);
    Run(Dialog_unitDetail::Press_gradeup());
    EXPECT_EQ(userData::Get_gradeId("unit", 0), 4);
    EXPECT_EQ(BackendBalance("SU"), 400);
    EXPECT_FALSE(Shown(kLayout + "btns/btn_levelup"));  // legend keeps the cap 9
    Run(Dialog_unitDetail::Press_gradeup());
    EXPECT_EQ(userData::Get_gradeId("unit", 0), 5);
    EXPECT_EQ(BackendBalance("SU"), 0);
    game.WaitReal(1.0);
    EXPECT_TRUE(Shown(kLayout + "btns/btn_levelup"));  // mythic: cap 14
    // A rare unit cannot be raised: the shortage toast, no request.
    Open(1, 0);
    Run(Dialog_unitDetail::Press_gradeup());
    EXPECT_TRUE(Toast::isShow);
    EXPECT_EQ(userData::Get_gradeId("unit", 0), 1);
}

}  // namespace

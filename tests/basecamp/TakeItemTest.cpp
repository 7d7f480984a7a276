// The take-item dialog: take, replace (refund, part slots carried over) and dismantle of a
// pending item, the confirmations for legend and better, the dismantle of many, and a refused
// refund that loses nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasecampGame.h"
#include "basecamp/Dialog_dismantleAll.h"
#include "basecamp/Dialog_takeItem.h"
#include "core/Dialog_notice.h"
#include "core/Toast.h"
#include "core/v.h"
#include "economy/Rewards.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/userData.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_items.h"

namespace {

using namespace qm;

// Starts with an empty pending store, so a lookup by unique id finds only what the test has added.
// The unique ids count up from 500, apart from the ids that tests write by hand, such as part 42
// and life tower 900.
class TakeItem : public qmtest::BasecampGame {
  protected:
    TakeItem() { userData::data_myItems_temp.clear(); }
    // A pending unit of that id and grade under a new unique id.
    int Pending(int unitId, int grade) {
        const int uniqueId = next++;
        userData::Add_myTempItem("unit", uniqueId, ItemManager_generator::get_unit_stats(unitId, grade));
        return uniqueId;
    }
    // A null record means that the item has left the pending store, whether it was taken, swapped
    // in or dismantled. Tests that care which of these happened check the owned unit or the
    // balance as well.
    bool PendingHas(int uniqueId) { return userData::Get_itemStats_myTempItem("unit", uniqueId) != nullptr; }
    // A path that finds no object counts as not shown, and an object under an inactive parent does
    // too.
    bool Shown(const std::string& path) {
        engine::GameObject* o = engine::Find(*v::trUI_new(), path);
        return o && o->activeInHierarchy();
    }
    // Runs frames until the waiting overlay and the dialog have settled.
    void Settle() { game.WaitReal(2.0); }
    int next = 500;
};

// The buttons depend on ownership. Unit 3 is not owned yet, so the dialog offers to take it and
// has no owned item to compare with.
TEST_F(TakeItem, ANewUnitIsTakenAndLeavesThePendingItems) {
    const int uniqueId = Pending(3, 1);
    Dialog_takeItem::Show("unit", uniqueId);
    EXPECT_TRUE(Shown("window/dialog_takeItem/layout/item_acquired/btns/btn_get"));
    EXPECT_FALSE(Shown("window/dialog_takeItem/layout/item_acquired/btns/btn_replace"));
    EXPECT_FALSE(Shown("window/dialog_takeItem/layout/item_owned"));
    // Run drives the press to its end, so the checks below see the finished result without a
    // further wait.
    Run(Dialog_takeItem::Press_get());
    EXPECT_TRUE(userData::HasUnit(3));
    EXPECT_EQ(userData::Get_gradeId("unit", 3), 1);
    EXPECT_FALSE(PendingHas(uniqueId));
    EXPECT_FALSE(Shown("window/dialog_takeItem"));
}

TEST_F(TakeItem, AReplaceRefundsTheOwnedUnitAndCarriesItsPartSlots) {
    userData::Set_gradeId("unit", 0, 1);
    // Level id 5 stands for five paid level-ups, from ids 0 to 4. The refund expected at the end
    // is therefore worked out with 4, the last id a level was bought from.
    userData::Set_levelId("unit", 0, 5);
    userData::Add_myItem("part", 42, ItemManager_generator::get_part_stats(1, 0));
    (*userData::unit_stats(0))["part_slot_1"] = Value(42);
    // With the balance at zero, the final balance is exactly the refund.
    Balances({{"SS", 0}});
    const int uniqueId = Pending(0, 2);
    Dialog_takeItem::Show("unit", uniqueId);
    EXPECT_TRUE(Shown("window/dialog_takeItem/layout/item_acquired/btns/btn_replace"));
    Dialog_takeItem::Press_replace();  // an owned rare needs no confirmation
    // The replace was only started by the press, so the refund and the swap need this time before
    // their results can be read.
    Settle();
    EXPECT_EQ(userData::Get_gradeId("unit", 0), 2);
    EXPECT_EQ(userData::Get_levelId("unit", 0), 0);
    EXPECT_EQ(userData::unit_stats(0)->at("part_slot_1").AsInt(), 42);
    EXPECT_FALSE(PendingHas(uniqueId));
    // A rare refunds 2 level stones, five levels the stones they cost.
    EXPECT_EQ(BackendBalance("SS"), 2 + config_price::Get_used_levelstone(4));
}

// In these rows a question comes only when the item given up is a legend (4) and the one kept is
// of a lower grade: 4 against 3, or 4 against 0. A mythic (5) on the keeping side makes the loss
// acceptable without asking.
TEST_F(TakeItem, LegendAndBetterAskBeforeTheyAreLost) {
    struct Case {
        const char* name;
        int ownedGrade, pendingGrade;
        bool replace;  // press replace, else dismantle
        bool asks;
    };
    const Case cases[] = {
        {"replacing an owned legend by an epic", 4, 3, true, true},
        {"replacing an owned epic", 3, 5, true, false},
        {"replacing an owned legend by a mythic", 4, 5, true, false},
        {"dismantling a pending legend beside an owned mythic", 5, 4, false, false},
        {"dismantling a pending legend beside an owned common", 0, 4, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A notice left from the row before would make a row that must not ask look as if it did.
        Dialog_notice::Hide();
        // Set anew for each row, since a replace that went through has changed the grade of unit
        // 0.
        userData::Set_gradeId("unit", 0, c.ownedGrade);
        const int uniqueId = Pending(0, c.pendingGrade);
        Dialog_takeItem::Show("unit", uniqueId);
        if (c.replace)
            Dialog_takeItem::Press_replace();
        else
            Dialog_takeItem::Press_dismantle();
        EXPECT_EQ(Shown("dialog_notice"), c.asks);
        Settle();
        // Nobody answers the notice, so a row that asks must leave its item pending even after the
        // wait. A row that does not ask has finished its action, and the item is gone. One flag
        // thus serves both checks.
        EXPECT_EQ(PendingHas(uniqueId), c.asks);
        Dialog_takeItem::Hide();
    }
}

TEST_F(TakeItem, DismantlingManyGrantsOneCombinedRefund) {
    Balances({{"SS", 0}, {"SU", 0}});
    // Three commons give one level stone each, which makes SS 3, and the epic gives 2 SU. Neither
    // currency may leak into the other.
    const std::vector<int> ids = {Pending(1, 0), Pending(2, 0), Pending(3, 0), Pending(5, 3)};
    EXPECT_TRUE(Run(Dialog_takeItem_dismantle::Set_dismantle_tempItems("unit", ids)));
    EXPECT_EQ(BackendBalance("SS"), 3);
    EXPECT_EQ(BackendBalance("SU"), 2);
    for (int id : ids) EXPECT_FALSE(PendingHas(id));
}

TEST_F(TakeItem, ARefusedRefundKeepsThePendingItem) {
    const int uniqueId = Pending(3, 0);
    // The refusal is armed before the run and hits the next charge, which is the refund. The item
    // may leave the pending store only after the refund has been accepted, otherwise a failure
    // would cost the player both.
    backend().RefuseNext("Currency.Charge", "50001");
    game.ExpectError("50001");
    // Closes a reward window that may still be open, so that the check at the end speaks of this
    // refund alone.
    Rewards::Press_close();
    EXPECT_FALSE(Run(Dialog_takeItem_dismantle::Set_dismantle_acquired("unit", uniqueId)));
    EXPECT_TRUE(PendingHas(uniqueId));
    EXPECT_FALSE(Rewards::tr()->activeSelf()) << "no reward window shows a refund that did not arrive";
    EXPECT_TRUE(Rewards::que_forUI.empty());
}

}  // namespace

namespace {

using namespace qm;

class DismantleAll : public TakeItem {
  protected:
    // The ticks are static and outlive both the dialog and a test, so every grade is unticked here
    // before the first press.
    DismantleAll() {
        for (auto it = Dialog_dismantleAll::checkedGrades.begin();
             it != Dialog_dismantleAll::checkedGrades.end(); ++it)
            it.value() = false;
    }
};

TEST_F(DismantleAll, TheTickedGradesOfOneKindBecomeStonesInOneGrant) {
    Balances({{"SS", 0}, {"SU", 0}});
    // Two rares at 2 SS each and one epic at 2 SU give the balances 4 and 2 expected below.
    const std::vector<int> dismantled = {Pending(1, 1), Pending(2, 1), Pending(3, 3)};
    // The common and the grade 6 unit have grades that are never ticked, so they have to survive
    // both runs.
    const int common = Pending(5, 0);
    const int supreme = Pending(9, 6);
    // This item has a ticked grade but is of another kind. It shows that the unit run filters by
    // kind as well as by grade.
    userData::Add_myTempItem("lifetower", 900, ItemManager_generator::get_lifetower_stats(101, 1));
    Dialog_dismantleAll::Show_unit();
    // Nothing ticked: refused, whatever is pending.
    Run(Dialog_dismantleAll::DismantleAll_unit());
    EXPECT_TRUE(Toast::isShow);
    EXPECT_TRUE(PendingHas(dismantled[0]));

    // Each grade starts unticked, so a single press ticks it.
    Dialog_dismantleAll::Press_grade("rare");
    Dialog_dismantleAll::Press_grade("epic");
    EXPECT_TRUE(Shown("window/dialog_dismantleItems/layout/grade_limit/btn_rare/check_bg/check"));
    Run(Dialog_dismantleAll::DismantleAll_unit());
    EXPECT_EQ(BackendBalance("SS"), 4);
    EXPECT_EQ(BackendBalance("SU"), 2);
    for (int id : dismantled) EXPECT_FALSE(PendingHas(id));
    EXPECT_TRUE(PendingHas(common));
    EXPECT_TRUE(PendingHas(supreme));
    EXPECT_NE(userData::Get_itemStats_myTempItem("lifetower", 900), nullptr);
    EXPECT_TRUE(Shown("window/dialog_dismantleItems"));

    // The same ticks again find nothing; the ticks stay for artifacts.
    Toast::Hide();
    // The toast was hidden first, so a visible one must come from this run. Rares and epics are
    // gone by now, and the units left do not match the ticks.
    Run(Dialog_dismantleAll::DismantleAll_unit());
    EXPECT_TRUE(Toast::isShow);
    Dialog_dismantleAll::Show_artifact();
    EXPECT_TRUE(Dialog_dismantleAll::checkedGrades["rare"]);
}

}  // namespace

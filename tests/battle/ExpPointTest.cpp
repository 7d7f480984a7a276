/*
 * Checks how a battle's experience turns into points, how the points light the HUD stones, and how
 * they pay prices. The tests share the static figures of Battle, so each writes its starting
 * figures with Set before it gains or spends. Calls into Battle_expPoint then change them, and the
 * results are read back.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/Battle.h"
#include "battle/Battle_expPoint.h"
#include "battle/TowerWorld.h"

using namespace qm;

namespace qmtest {
namespace {

class ExpPoint : public TowerWorld {
  protected:
    // Reaches a state without a gain or a payment; SetUI then matches the HUD to it, which the
    // stone checks after a refused payment rely on.
    void Set(int points, float exp) {
        Battle::exp_point = points;
        Battle::exp = exp;
        Battle_expPoint::SetUI();
    }
    bool StoneLit(int i) {
        return ActiveAt("window/hud_ingame/top/exp_point/" + std::to_string(i) + "/color");
    }
};

// The bar holds 20 × points + 20. In the last case 70 + 200 = 270 against a bar of 80 gives one
// point and leaves 190, although the next bar holds only 100.
TEST_F(ExpPoint, AFullBarGivesOnePointPerGainAndKeepsTheRest) {
    const struct {
        int points;
        float exp, gain;
        int pointsAfter;
        float expAfter;
    } cases[] = {
        {0, 0, 20, 1, 0},      // 20 make the first point
        {0, 0, 19, 0, 19},     // one short
        {5, 0, 120, 6, 0},     // 120 at five points
        {9, 0, 200, 10, 0},    // 200 at nine
        {0, 0, 50, 1, 30},     // never two points at once
        {3, 70, 200, 4, 190},  // the rest stays, even above the next bar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, " << c.exp << " + " << c.gain);
        Set(c.points, c.exp);
        EXPECT_FLOAT_EQ(Battle_expPoint::exp_max(), 20.0f * c.points + 20.0f);
        Battle_expPoint::Increase_exp(c.gain);
        EXPECT_EQ(Battle::exp_point, c.pointsAfter);
        EXPECT_FLOAT_EQ(Battle::exp, c.expAfter);
        EXPECT_FLOAT_EQ(Battle::exp_max, 20.0f * c.pointsAfter + 20.0f) << "the battle's figure follows";
    }
}

TEST_F(ExpPoint, GainsAtTenPointsAreLostUntilAPointIsSpent) {
    Set(10, 7);
    Battle_expPoint::Increase_exp(500);
    EXPECT_EQ(Battle::exp_point, 10);
    EXPECT_FLOAT_EQ(Battle::exp, 7);
    // At nine points the bar holds 200: the kept 7 plus 50 makes 57, and 143 more fills it
    // exactly.
    Battle_expPoint::Decrease_expPoint(1, nullptr);
    Battle_expPoint::Increase_exp(50);
    EXPECT_EQ(Battle::exp_point, 9);
    EXPECT_FLOAT_EQ(Battle::exp, 57) << "counting again from the kept experience";
    Battle_expPoint::Increase_exp(143);
    EXPECT_EQ(Battle::exp_point, 10);
    EXPECT_FLOAT_EQ(Battle::exp, 0);
}

// Init adds one point to the start, but there are only ten stones, so a start at 10 gives 11
// points and ten lit.
TEST_F(ExpPoint, TheStartBonusAndTheStones) {
    const struct { int start, afterInit, lit; } cases[] = {{4, 5, 5}, {10, 11, 10}, {0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Set(c.start, 0);
        Battle_expPoint::Init();
        EXPECT_EQ(Battle::exp_point, c.afterInit);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(StoneLit(i), i < c.lit) << "stone " << i;
    }
    Set(11, 0);
    Battle_expPoint::Increase_exp(1000);
    EXPECT_EQ(Battle::exp_point, 11) << "the boss start ignores gains";
}

TEST_F(ExpPoint, SpendingAnswersThroughTheCallbackBeforeReturning) {
    const struct {
        int held, price;
        bool ok;
        int after;
    } cases[] = {{3, 3, true, 0}, {2, 3, false, 2}, {5, 0, true, 5}, {10, 4, true, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " - " << c.price);
        Set(c.held, 0);
        int calls = 0;
        // Starts as the opposite of the expected answer, so a callback that never ran would fail
        // the check.
        bool answer = !c.ok;
        Battle_expPoint::Decrease_expPoint(c.price, [&](bool ok) {
            ++calls;
            answer = ok;
            EXPECT_EQ(Battle::exp_point, c.after) << "paid before the callback";
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(answer, c.ok);
        EXPECT_EQ(Battle::exp_point, c.after);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(StoneLit(i), i < c.after) << "stone " << i;
    }
}

}  // namespace
}  // namespace qmtest

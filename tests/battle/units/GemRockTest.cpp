#include <string>

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/UnitBehaviours.h"
#include "core/v.h"
#include "economy/EconomyGame.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"

namespace {

using namespace qm;

// The whole game with a signed-in guest holding 100 gems, and a gem rock producing 2 gems a
// second in the battle world.
class GemRock : public qmtest::EconomyGame {
  protected:
    GemRock() {
        Balances({{"GE", 100}});
        Battle::isPause = false;
        engine::GameObject* ally = engine::FindPath("ingame/layout/ally");
        rock = engine::Instantiate("new/unit/22", ally, {0, 0, 0});
        rock->SetLocalScale(v::default_size);
        auto& unit = rock->AddComponent<Unit>();
        unit.item_id = 22;
        auto& stat = rock->AddComponent<Unit_stat>();
        stat.unit = unit;
        stat.stats_final = {{"cool_atk", 1.0f}, {"produce_gem", 2}};
        unit.stat = stat;
        UnitBehaviours::Add_unit_behaviour_b(*rock, 22);
        top = engine::FindPath("canvas/ui_new/instanceUI_top");
    }
    int Popups() {
        int n = 0;
        for (engine::GameObject* c : top->Children())
            if (c->name() == "tGem" && !c->IsBeingDestroyed()) ++n;
        return n;
    }
    engine::GameObject* rock = nullptr;
    engine::GameObject* top = nullptr;
};

TEST_F(GemRock, EveryCooldownAddsItsGemsAndShowsTheirPopup) {
    ASSERT_TRUE(game.Runtime().RunUntil([&] { return Popups() == 1; }, 3));
    EXPECT_EQ(BackendBalance("GE"), 102);
    engine::GameObject* label = engine::Find(*top, "tGem/layout/t");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::ui::Text>()->text(), "2");
    EXPECT_TRUE(game.Runtime().RunUntil([&] { return BackendBalance("GE") == 104; }, 1.5))
        << "and again a cooldown later";
}

// Regression: a gem request the backend lost still showed its popup.
TEST_F(GemRock, NoPopupWhenTheBackendDidNotTakeTheGems) {
    game.ExpectError("ZAVOD : RESOURCE INCREASE FAIL");
    backend().FaultNext("Currency.Charge", "connection reset");
    game.WaitFrames(100);
    EXPECT_EQ(BackendBalance("GE"), 100);
    EXPECT_EQ(Popups(), 0);
    ASSERT_TRUE(game.Runtime().RunUntil([&] { return Popups() == 1; }, 3))
        << "the next production shows again";
    EXPECT_EQ(BackendBalance("GE"), 102);
}

// Regression: a rock producing 0 gems showed no popup, because the empty grant answers "not
// taken"; it sends nothing and its popup reads "0".
TEST_F(GemRock, AProductionOfZeroShowsItsPopupAndSendsNothing) {
    rock->GetComponent<Unit_stat>()->stats_final["produce_gem"] = 0;
    ASSERT_TRUE(game.Runtime().RunUntil([&] { return Popups() == 1; }, 3));
    EXPECT_EQ(engine::Find(*top, "tGem/layout/t")->GetComponent<engine::ui::Text>()->text(), "0");
    EXPECT_EQ(BackendBalance("GE"), 100);
    EXPECT_TRUE(Changes().empty()) << "no request for nothing";
}

}  // namespace

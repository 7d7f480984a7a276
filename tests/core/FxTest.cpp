// The resource reward effect: "+amount" for 2.2 s of game time, one at a time, nothing for a
// type without an effect.
#include <gtest/gtest.h>

#include "core/Fx.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "support/TestGame.h"

namespace {

const std::string kGem = "canvas/ui_new/instanceUI_bottom/fx_rewardResource_gem";
const std::string kDiamond = "canvas/ui_new/instanceUI_bottom/fx_rewardResource_diamond";

TEST(FxRewardResource, ShowsTheAmountForItsTimeAndANewOneReplacesIt) {
    qmtest::TestGame game;
    game.WaitFrames(2);
    qm::Fx::Show_rewardResource("gem", 50);
    game.WaitFrames(1);
    EXPECT_TRUE(game.ExpectActive(kGem));
    EXPECT_TRUE(game.ExpectText(kGem + "/layout/t_value", "+50"));
    qm::Fx::Show_rewardResource("diamond", 7);
    game.WaitFrames(1);
    EXPECT_TRUE(game.ExpectInactive(kGem));
    EXPECT_TRUE(game.ExpectActive(kDiamond));
    EXPECT_EQ(qm::v::trSystem()->GetComponents<qm::Fx_rewardResource>().size(), 1u);
    game.WaitReal(2.3);
    EXPECT_TRUE(game.ExpectInactive(kDiamond));
    EXPECT_TRUE(qm::v::trSystem()->GetComponents<qm::Fx_rewardResource>().empty());
    qm::Fx::Show_rewardResource("stone_death", 3);  // no effect of its own
    game.WaitFrames(3);
    EXPECT_TRUE(qm::v::trSystem()->GetComponents<qm::Fx_rewardResource>().empty());
}

}  // namespace

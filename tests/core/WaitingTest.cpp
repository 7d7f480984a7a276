/*
 * Checks the waiting overlay in a running game: how its static flag and its panel follow Show and
 * Hide, and that it catches a press aimed at a button beneath it.
 */
#include <gtest/gtest.h>

#include "core/Waiting.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

TEST(Waiting, OneFlagNoNesting) {
    qmtest::TestGame game;
    Waiting::Show();
    // The second Show adds nothing that a second Hide would have to undo.
    Waiting::Show();
    EXPECT_TRUE(game.ExpectActive("canvas/ui_new/waiting"));
    Waiting::Hide();
    EXPECT_FALSE(Waiting::isWaiting);
    EXPECT_TRUE(game.ExpectInactive("canvas/ui_new/waiting")) << "the first Hide takes it down for all";
    Waiting::Show_trans();
    EXPECT_TRUE(Waiting::isWaiting);
}

TEST(Waiting, TheOverlayBlocksAPress) {
    qmtest::TestGame game;
    // A button under the overlay, drawn before it.
    auto& ui = *engine::FindPath("canvas/ui_new");
    auto& btn = ui.CreateChild("btn");
    // Index 0 puts the button before its siblings, so the overlay is drawn over it.
    btn.SetSiblingIndex(0);
    btn.AddComponent<engine::ui::RectTransform>().SetSizeDelta({400, 200});
    btn.AddComponent<engine::ui::Image>();
    int clicks = 0;
    btn.AddComponent<engine::ui::Button>().onClick().AddListener([&] { ++clicks; });
    game.WaitFrames(2);
    EXPECT_TRUE(game.Press("canvas/ui_new/btn"));
    // Proves that the button works uncovered, so the missing click later is due to the overlay.
    EXPECT_EQ(clicks, 1);
    Waiting::Show();
    game.WaitFrames(2);
    EXPECT_FALSE(app::Driver(game.Runtime()).Press("canvas/ui_new/btn")) << "the press lands on the overlay";
    EXPECT_EQ(clicks, 1);
}

}  // namespace

// The shop and the inventory reached the way a player does: a guest signs in, the lobby
// starts, and the bottom menu switches between the windows.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "lobby/Lobby_inventory.h"
#include "lobby/Lobby_inventory_items.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_shop.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

const std::string kUi = "canvas/ui_new/";

// Gives the settings for a game that runs the whole start-up chain. It is evaluated as the
// constructor argument of TestGame, so the log is cleared before the game writes its first line.
qmtest::Fixture Start() {
    engine::ClearLog();
    qmtest::Fixture f;
    f.startup = true;
    return f;
}

TEST(ShopMenu, TheBottomMenuOpensTheShopAndTheInventoryAndAFreeBoxArrivesAsAPendingUnit) {
    qmtest::TestGame game{Start()};
    // Every press from here on relies on the window before it being up, so each step waits for its
    // object and the ASSERT ends the test at the first one that does not appear.
    ASSERT_TRUE(game.WaitActive(kUi + "dialog_login", 10));
    game.Press(kUi + "dialog_login/layout/agree_privacy/btn_agree");
    game.Press(kUi + "dialog_login/layout/btns/btn_guest");
    ASSERT_TRUE(game.WaitActive(kUi + "title", 10));
    ASSERT_TRUE(game.WaitActive(kUi + "dialog_notice", 10));
    game.Press(kUi + "dialog_notice/layout/btns/btn_ok");
    game.WaitReal(1);
    ASSERT_TRUE(game.WaitInactive(kUi + "waiting", 10));
    game.Press(kUi + "title/layout/btns/btn_start");
    ASSERT_TRUE(game.WaitInactive(kUi + "title", 5));
    game.WaitReal(3);

    game.Press(kUi + "window/hud/btns/btn_shop");
    ASSERT_TRUE(game.WaitActive(kUi + "window/shop", 5));
    EXPECT_FALSE(Lobby_map::isShow());
    const std::string card = kUi + "window/shop/layout/layout_box/scroll_inventory/viewport/content/61/";
    ASSERT_TRUE(game.WaitActive(card + "btns/btn_ad/free", 5));
    // Counted before the press, because the checks below compare against the difference of one and
    // not against a fixed number of units.
    const size_t pendingBefore = userData::data_myItems_temp["unit"].size();
    game.Press(card + "btns/btn_ad");
    ASSERT_TRUE(game.WaitActive(card + "btns/btn_ad/time", 5)) << "the reward button cools down";
    // The cool-down is kept as a time stamp under "shop_" plus the card id, here card 61.
    EXPECT_TRUE(TimeManager_stamp::isKey("shop_61"));
    EXPECT_EQ(userData::data_myItems_temp["unit"].size(), pendingBefore + 1);
    game.Press(kUi + "window/dialog_reward/layout/btn_close");
    // A reward button also stamps the day's advertisement card, which opens over the shop.
    ASSERT_TRUE(game.WaitActive(kUi + "window/dialog_adStamp", 2));
    game.Press(kUi + "window/dialog_adStamp/layout/btns/btn_close");

    game.Press(kUi + "window/hud/btns/btn_inventory");
    ASSERT_TRUE(game.WaitActive(kUi + "window/inventory", 5));
    EXPECT_FALSE(Lobby_shop::isShow());
    ASSERT_TRUE(game.WaitInactive(kUi + "waiting", 5)) << "the box cards have read their balances";
    game.Press(kUi + "window/inventory/layout/tap/btn_item");
    ASSERT_TRUE(game.WaitActive(kUi + "window/inventory/layout/layout_item", 5));
    game.WaitFrames(5);
    // The item tab lists the pending units too, so the box opened in the shop shows up here as one
    // more row.
    EXPECT_EQ(Lobby_inventory_items::pool_items().size(), pendingBefore + 1);

    // A new player is shown round the inventory first.
    auto shown = [](const std::string& path) {
        // activeInHierarchy also needs every parent to be active, which activeSelf would not tell.
        // An object that is not found counts as not shown.
        engine::GameObject* o = engine::FindPath(path);
        return o && o->activeInHierarchy();
    };
    // Each press turns one page, and the loop ends as soon as the dialog is gone. The limit of ten
    // keeps a dialog that never closes from hanging the test.
    for (int step = 0; step < 10 && shown(kUi + "window/dialog_tutorial"); ++step) {
        // Chosen anew for each page, since the text box can sit at the top or at the bottom.
        const std::string box = shown(kUi + "window/dialog_tutorial/box_top") ? "box_top" : "box_bottom";
        game.Press(kUi + "window/dialog_tutorial/" + box + "/layout");
        game.WaitReal(0.5);
    }
    game.Press(kUi + "window/hud/btns/btn_map");
    ASSERT_TRUE(game.WaitActive(kUi + "window/map", 5));
    EXPECT_FALSE(Lobby_inventory::isShow());
}

}  // namespace

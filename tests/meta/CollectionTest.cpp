// The collection book's window, its badge and its entry rows; the claims run against the
// backend stand-in with a signed-in guest.
#include <gtest/gtest.h>

#include <string>

#include "core/configs.h"
#include "core/prefs.h"
#include "economy/EconomyGame.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/Collection.h"
#include "meta/Collection_item.h"
#include "playerdata/userData_collection.h"
#include "sheets/json.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

TEST(Collection, PreFindsThePanelAndItsList) {
    qmtest::TestGame game;
    Collection::Pre();
    // An ASSERT, since the panel is dereferenced below to look up its list.
    ASSERT_TRUE(Collection::tr);
    EXPECT_EQ(Collection::tr.Get(), engine::FindPath("canvas/ui_new/window/collection"));
    ASSERT_TRUE(Collection::trContent);
    EXPECT_EQ(Collection::trContent.Get(),
              engine::Find(*Collection::tr, "layout/scrollview/viewport/content"));
    // Pre only finds the objects and leaves the starting tab, "soldier"; it creates no rows.
    EXPECT_EQ(Collection::focusedTapName, "soldier");
    EXPECT_TRUE(Collection::poolItems.empty());

    EXPECT_FALSE(Collection::isNew());
    // The stored text carries its type in front of the value, as "string|true". isNew answers from
    // the prefs, so it changes without any call to the book.
    prefs::Save_string(std::string(Collection::KEY_COLLECTION_NEW), "string|true");
    EXPECT_TRUE(Collection::isNew());
}

class CollectionBook : public qmtest::EconomyGame {
  protected:
    // A row as an entry would have it: icon, name, reward button with amount and icon, lock.
    engine::GameObject& Row() {
        // Builds by hand the children that Collection_item looks up by name. The names must match
        // the ones it uses, and all parts have to exist before Init, which draws the row at once.
        // The row hangs under trContent, so Pre must have run.
        engine::GameObject& row = engine::CreateObject("row", Collection::trContent.Get());
        row.CreateChild("icon").AddComponent<engine::ui::Image>();
        row.CreateChild("t_name").AddComponent<engine::ui::Text>();
        engine::GameObject& button = row.CreateChild("btn_reward");
        button.AddComponent<engine::ui::Image>();
        button.AddComponent<engine::ui::Button>();
        button.CreateChild("t_value").AddComponent<engine::ui::Text>();
        button.CreateChild("icon").AddComponent<engine::ui::Image>();
        row.CreateChild("dis");
        return row;
    }
    static bool Active(engine::GameObject& row, const char* part) {
        return engine::Find(row, part)->activeSelf();
    }
};

TEST_F(CollectionBook, OpeningShowsAnEmptyListAndClearsTheBadge) {
    Collection::Pre();
    // Sets the badge first, so that the check after Show proves it was cleared.
    Collection::ShowNew();
    EXPECT_TRUE(Collection::isNew());
    Collection::Show();
    game.WaitFrames(1);
    EXPECT_TRUE(game.ExpectActive("canvas/ui_new/window/collection"));
    EXPECT_FALSE(Collection::isNew()) << "no lobby button for it, and still no failure";
    EXPECT_EQ(TextAt("window/collection/layout/t_title"), json::strUI(4613));
    EXPECT_EQ(TextAt("window/collection/layout/tap/btn_artifact/t"), json::strUI(4020));
    EXPECT_EQ(Collection::trContent->childCount(), 0u);

    // A registered tab shows its highlight exactly while it is the current one.
    engine::GameObject* artifact = engine::Find(*Collection::tr, "layout/tap/btn_artifact");
    // The tab is entered into the map by hand, because SetTap switches the highlight of registered
    // tabs. Going to "soldier" then has to turn this one off.
    Collection::trTaps["artifact"] = artifact;
    Collection::SetTap("artifact");
    EXPECT_TRUE(Active(*artifact, "color"));
    Collection::SetTap("soldier");
    EXPECT_FALSE(Active(*artifact, "color"));
    EXPECT_EQ(Collection::focusedTapName, "soldier");

    Collection::Hide();
    EXPECT_TRUE(game.ExpectInactive("canvas/ui_new/window/collection"));
}

TEST_F(CollectionBook, AnEntryShowsItsStateAndPaysItsRewardOnce) {
    Collection::Pre();
    // The text before the underscore is the currency and the number after it the amount, so a
    // claim pays 5 gems. It is set before Init, which reads it.
    configs::COLLECTION_REWARD = "gem_5";
    // The lock shows while the entry is not collected; the button shows only when it is collected
    // and not yet rewarded. Both are off once the reward is taken.
    struct Case {
        bool collected, rewarded;
        bool lock, button;
    } cases[] = {{false, false, true, false}, {true, false, false, true}, {true, true, false, false}};
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        // The state is written before Init, because Init draws the row from it.
        if (c.collected) userData_collection::Add("artifact", id);
        if (c.rewarded) userData_collection::Set_rewarded("artifact", id);
        engine::GameObject& row = Row();
        row.AddComponent<Collection_item>().Init(id, "artifact");
        EXPECT_EQ(Active(row, "dis"), c.lock);
        EXPECT_EQ(Active(row, "btn_reward"), c.button);
        // Each case takes a fresh id, 10 to 12, so no entry inherits the state of the one before.
        ++id;
    }

    userData_collection::Add("artifact", 1);
    engine::GameObject& row = Row();
    auto& item = row.AddComponent<Collection_item>();
    item.Init(1, "artifact");
    EXPECT_EQ(engine::Find(row, "btn_reward/t_value")->GetComponent<engine::ui::Text>()->text(), "5");
    // The balance is read before the claim and compared by its difference, so the test does not
    // depend on what the player starts with.
    const int64_t gems = BackendBalance("GE");
    Run(item.Press_reward());
    EXPECT_EQ(BackendBalance("GE"), gems + 5);
    EXPECT_TRUE(userData_collection::isRewarded("artifact", 1));
    // The claim itself hides the button. The SetUI that follows draws the row again from the
    // stored state, which must give the same result.
    EXPECT_FALSE(Active(row, "btn_reward"));
    item.SetUI();
    EXPECT_FALSE(Active(row, "btn_reward")) << "taken once";
}

TEST_F(CollectionBook, ARefusedPaymentLeavesTheEntryClaimable) {
    Collection::Pre();
    userData_collection::Add("artifact", 1);
    engine::GameObject& row = Row();
    auto& item = row.AddComponent<Collection_item>();
    item.Init(1, "artifact");  // the compiled-in reward "box_1", which no currency takes
    // "box_1" splits into the type "box" and the amount 1.
    EXPECT_EQ(item.reward_type, "box");
    EXPECT_EQ(item.reward_amount, 1);
    // The refusal logs an error, which is announced before the claim so that it counts as
    // expected.
    game.ExpectError("box");
    Run(item.Press_reward());
    // The entry is marked as rewarded only when the payment succeeds, so after a refusal the
    // button stays and the player can try again.
    EXPECT_FALSE(userData_collection::isRewarded("artifact", 1));
    EXPECT_TRUE(Active(row, "btn_reward"));
}

}  // namespace

/*
 * Checks the upgrade panel of the battle HUD, from drawing a tower's three cards to buying,
 * describing and removing. A test places a unit or a life tower, sets Battle::exp_point, opens the
 * panel with Show or Show_lifetower, and calls the Press functions as the buttons would. A
 * purchase passes from the panel to the tower's stat object, so the tests compare the card's
 * usage, the points left, the resulting stat and the redrawn UI. The panel and the points are
 * static state shared by all towers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/Battle.h"
#include "battle/Battle_expPoint.h"
#include "battle/Battle_upgrade.h"
#include "battle/Lifetower.h"
#include "battle/TowerWorld.h"
#include "core/Dialog_notice.h"
#include "core/Timespeed.h"
#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "game/Ingame.h"
#include "sheets/json.h"
#include "sheets/json_unit_upgrade.h"

using namespace qm;

namespace qmtest {
namespace {

constexpr const char* kPanel = "window/hud_ingame/bottom/upgrade/";
constexpr const char* kToast = "toast/layout/btn/t";

// Unit 0's cards: row 1 (atk 20 %, price 1), row 3 (cooldown 15 %, price 1), row 5 (range
// 10 %, price 2), each at most 5 times.
class UpgradePanel : public TowerWorld {
  protected:
    // Slot(0) is the path of the card itself, and Slot(0, "t") that of its child t; no slash is
    // added when there is no child.
    std::string Slot(int i, const std::string& child = "") {
        return kPanel + std::to_string(i) + (child.empty() ? "" : "/" + child);
    }
    // The panel's state is static and would otherwise still refer to this test's tower when the
    // next test starts.
    void TearDown() override { Battle_upgrade::Hide(); }
};

TEST_F(UpgradePanel, ShowsTheCardsWithPriceAndAffordability) {
    Unit_stat& s = PlaceUnit(0, StatRecord());
    // One point pays for the first two cards at price 1 but not for the third at price 2, so only
    // the third shows its "dis" overlay.
    Battle::exp_point = 1;
    Battle_upgrade::Show(*s.unit);
    EXPECT_TRUE(Battle_upgrade::isShow);
    EXPECT_EQ(Battle_upgrade::selected_tower_type, "unit");
    EXPECT_TRUE(ActiveAt(std::string(kPanel) + "btns/btn_remove"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int price = s.upgradeCards[i].at("price").AsInt();
        EXPECT_TRUE(ActiveAt(Slot(i)));
        // The price is drawn as that many of ten marks: for price 2, marks 0 and 1 are on and the
        // rest are off.
        for (int j = 0; j < 10; ++j) EXPECT_EQ(ActiveAt(Slot(i, "exp/" + std::to_string(j))), j < price) << j;
        EXPECT_EQ(ActiveAt(Slot(i, "dis")), Battle::exp_point < price);
        EXPECT_FALSE(ActiveAt(Slot(i, "info")));
        auto* icon = engine::Find(*v::trUI_new(), Slot(i, "icon"))->GetComponent<engine::ui::Image>();
        ASSERT_NE(icon->sprite(), nullptr);
    }
    std::string name = json_unit_upgrade::name(1);
    name.replace(name.find("##"), 2, tool::Set_yellow("20"));
    EXPECT_EQ(TextAt(Slot(0, "t")), name) << "a rate shown in per cent";

    // 40 experience completes exactly one point here, 1 to 2, which makes the third card
    // affordable without another Show.
    Battle_expPoint::Increase_exp(40);  // one more point redraws the open panel
    EXPECT_EQ(Battle::exp_point, 2);
    EXPECT_FALSE(ActiveAt(Slot(2, "dis")));
}

TEST_F(UpgradePanel, PurchaseChecksTheMaximumAndThePrice) {
    Unit_stat& s = PlaceUnit(0, StatRecord(200, 10));
    // Lowered from the sheet's 5 to 3, so that the maximum is reached while two of the five usage
    // pips are still unlit.
    s.upgradeCards[0]["upgrade_max"] = Value(3);
    Battle::exp_point = 0;
    Battle_upgrade::Show(*s.unit);

    // A refused purchase may change nothing but the toast: usage and attack keep their values.
    Battle_upgrade::Press_upgrade(0);
    EXPECT_EQ(TextAt(kToast), "Not enough exp point");
    EXPECT_EQ(s.upgradeCards[0].at("usage").AsInt(), 0);
    EXPECT_FLOAT_EQ(s.atk(), 10);

    Battle::exp_point = 10;
    // Three purchases at price 1 take 10 points down to 7. Each adds 20 % of the base attack of
    // 10, so the result is 10 + 3 * 2 = 16.
    for (int i = 0; i < 3; ++i) Battle_upgrade::Press_upgrade(0);
    EXPECT_EQ(s.upgradeCards[0].at("usage").AsInt(), 3);
    EXPECT_EQ(Battle::exp_point, 7);
    EXPECT_FLOAT_EQ(s.atk(), 16) << "three 20 % rows";
    EXPECT_EQ(s.ingame_upgrades.at("upgrade").at(1), 3);

    // Seven points are left, so the price cannot be the reason for this refusal.
    Battle_upgrade::Press_upgrade(0);
    EXPECT_EQ(TextAt(kToast), "Upgraded to the maximum");
    EXPECT_EQ(s.upgradeCards[0].at("usage").AsInt(), 3);
    EXPECT_EQ(Battle::exp_point, 7);
    EXPECT_FLOAT_EQ(s.atk(), 16);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(ActiveAt(Slot(0, "usage/" + std::to_string(j) + "/dis")), j >= 3)
            << "three lit pips of five";
    EXPECT_FALSE(ActiveAt(Slot(0, "t_max")));

    EXPECT_EQ(s.upgradeCards[1].at("usage").AsInt(), 0) << "each card counts its own purchases";
}

TEST_F(UpgradePanel, AnEmptySlotIsHiddenAndHasNoDescription) {
    Unit_stat& s = PlaceUnit(0, StatRecord());
    // Only the type remains, with no id, price or usage. Drawing and describing must skip such a
    // card by its type before they read the other keys.
    s.upgradeCards[1] = {{"type", Value("NULL")}};
    Battle_upgrade::Show(*s.unit);
    EXPECT_FALSE(ActiveAt(Slot(1)));

    Battle_upgrade::Press_info();
    EXPECT_TRUE(Battle_upgrade::isShow_info);
    EXPECT_TRUE(ActiveAt(Slot(0, "info")));
    std::string desc = json_unit_upgrade::desc(1);
    // The description writes its colour tag around the number, which is 20 for the 20 % row.
    desc.replace(desc.find("##"), 2, "<color=#FFB324>20</color>");
    EXPECT_EQ(TextAt(Slot(0, "info/t")), desc);
    EXPECT_FALSE(ActiveAt(Slot(1, "info")));

    // Press_info toggles, so a second press closes the descriptions it opened.
    Battle_upgrade::Press_info();
    EXPECT_FALSE(Battle_upgrade::isShow_info);
    EXPECT_FALSE(ActiveAt(Slot(0, "info")));
}

TEST_F(UpgradePanel, RemovalAsksFirst) {
    v::trSystem()->AddComponent<Timespeed>();
    game.WaitFrames(2);
    // The speed is set to 2x first, so that a restored speed can be told from the default.
    Timespeed::Set_2x();
    game.WaitReal(1);
    Unit_stat& s = PlaceUnit(0, StatRecord());
    Battle_upgrade::Show(*s.unit);
    Battle_upgrade::Press_remove();
    game.WaitReal(1);
    EXPECT_NEAR(engine::Time::timeScale(), 0.1, 1e-6) << "slow while asking";
    EXPECT_TRUE(ActiveAt("dialog_notice"));
    EXPECT_EQ(TextAt("dialog_notice/layout/t_title"), json::strUI(4619));
    std::string message = json::strUI(285);
    // The count of 6 is the length of "{name}", so the whole placeholder is replaced.
    message.replace(message.find("{name}"), 6, json::strUI(7021));
    EXPECT_EQ(TextAt("dialog_notice/layout/t_desc"), message);
    EXPECT_EQ(TextAt("dialog_notice/layout/btns/btn_cancel/t"), json::strUI(66));

    Dialog_notice::Press_cancel();
    EXPECT_FALSE(ActiveAt("dialog_notice"));
    EXPECT_TRUE(Battle_upgrade::isShow) << "cancelling keeps the unit and its panel";
    EXPECT_FALSE(s.unit->isDead);

    // Cancelling ended the first question, so the removal has to be asked for again before it can
    // be confirmed.
    Battle_upgrade::Press_remove();
    Dialog_notice::Press_ok();
    game.WaitReal(1);
    EXPECT_FALSE(ActiveAt("dialog_notice"));
    EXPECT_NEAR(engine::Time::timeScale(), 2, 1e-6) << "the confirmed removal restores the speed";
}

// A life tower whose first card is a 10 % range card, over a base range.
class LifetowerPanel : public UpgradePanel {
  protected:
    LifetowerPanel() {
        // The template registry outlives the fixture, whose constructor runs for every test, so
        // the template is registered only if it is not there yet. Register takes over ownership of
        // the object.
        if (!engine::Templates::Exists("new/fx/progress_coolAtk")) {
            auto bar = std::make_unique<engine::GameObject>("progress_coolAtk");
            bar->CreateChild("bar").AddComponent<engine::ui::Image>();
            engine::Templates::Register("new/fx/progress_coolAtk", std::move(bar));
        }
    }
    // The record goes in under id 100 before Init, which builds the stat and its cards from it.
    // The card's id can be replaced only afterwards, and its price and usage stay as they were.
    Lifetower& MakeLifetower(float range) {
        Dict base = StatRecord();
        base["range"] = Value(range);
        ItemManager::unit_base_stats[100] = base;
        engine::GameObject* obj =
            engine::Instantiate("new/lifetower/100", engine::Find(*v::trIngame(), "layout"), {0, 0, 0});
        auto& t = obj->AddComponent<Lifetower>();
        t.Init(100);
        t.stat->upgradeCards[0]["id"] = Value(908);
        return t;
    }
};

TEST_F(LifetowerPanel, ARangeCardRedrawsTheOutlineOnlyWhenThereIsARange) {
    // With no range the upgrade still goes through, but 0 * 1.1 stays 0 and no "line" child may
    // appear. A range of 50 becomes 55 and gets its outline.
    const struct {
        float range;
        bool outline;
    } cases[] = {{0, false}, {50, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        Lifetower& t = MakeLifetower(c.range);
        Battle::exp_point = 5;
        Battle_upgrade::Show_lifetower(t);
        EXPECT_FALSE(ActiveAt(std::string(kPanel) + "btns/btn_remove")) << "the life tower cannot be removed";
        Battle_upgrade::Press_upgrade(0);
        EXPECT_FLOAT_EQ(t.stat->range(), c.range * 1.1f);
        EXPECT_EQ(engine::Find(t.gameObject(), "line") != nullptr, c.outline);
        // The tower is destroyed and a frame run, so the next case does not meet the previous
        // tower under the same id.
        engine::Destroy(t.gameObject());
        game.WaitFrames(1);
    }
}

TEST_F(LifetowerPanel, CancelDeselectsTheLifeTower) {
    Lifetower& t = MakeLifetower(50);
    // Set by hand, since no tap has selected the tower; Press_cancel must clear it on the tower
    // that the panel was opened for.
    t.isSelected = true;
    Battle_upgrade::Show_lifetower(t);
    Battle_upgrade::Press_cancel();
    EXPECT_FALSE(t.isSelected);
    EXPECT_FALSE(Battle_upgrade::isShow);
    // kPanel ends in a slash for joining child names, so the last character is cut off to get the
    // path of the panel itself.
    EXPECT_FALSE(ActiveAt(std::string(kPanel).substr(0, std::string(kPanel).size() - 1)));
    EXPECT_EQ(Battle_upgrade::selected_tower_type, "");
}

}  // namespace
}  // namespace qmtest

// Every wired control of every window and dialog can be pressed: the window is opened the way
// a player opens it, and a press at the centre of each shown button or toggle that has a
// listener must land on that control (or a child of it), not on something in front of it. A
// new window is covered by adding a row to the table.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "BattleDeck.h"
#include "battle/Battle.h"
#include "battle/Unit.h"
#include "battle/Units.h"
#include "core/Dialog_system.h"
#include "core/Toast.h"
#include "economy/Resource.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "playerdata/userData_stats.h"
#include "services/LocalIdentity.h"
#include "services/Services.h"
#include "support/LobbyStart.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

const std::string kUi = "canvas/ui_new/";

template <class... Args>
bool HasListener(engine::ui::UiEvent<Args...>& e) {
    return e.listenerCount() > 0 || !e.persistentCalls().empty();
}

bool Wired(const engine::GameObject& obj) {
    if (auto* b = obj.GetComponent<engine::ui::Button>(); b && b->enabled() && HasListener(b->onClick()))
        return true;
    auto* t = obj.GetComponent<engine::ui::Toggle>();
    return t && t->enabled() && HasListener(t->onValueChanged());
}

engine::Vec2 Centre(const engine::GameObject& obj) {
    auto* rt = obj.GetComponent<engine::ui::RectTransform>();
    return rt ? obj.TransformPoint({rt->rect().center(), 0}).xy() : obj.position().xy();
}

// Whether a player sees the control at its centre: not scrolled out of a list's mask and not
// faded out by a canvas group.
bool Shown(const engine::GameObject& obj) {
    const engine::Vec2 centre = Centre(obj);
    for (const engine::GameObject* o = obj.parent(); o; o = o->parent()) {
        auto* mask = o->GetComponent<engine::ui::Mask>();
        auto* rt = o->GetComponent<engine::ui::RectTransform>();
        if (mask && mask->enabled() && rt && !rt->ContainsScreenPoint(centre)) return false;
    }
    for (const engine::GameObject* o = &obj; o; o = o->parent()) {
        auto* g = o->GetComponent<engine::ui::CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (g->alpha() <= 0) return false;
        if (g->ignoreParentGroups()) break;
    }
    return true;
}

// A backdrop covers the whole screen and is pressed around the panel lying on it, so its centre
// is no test: it is reached when a press somewhere on the screen lands on it.
bool IsBackdrop(const engine::GameObject& obj) {
    auto* rt = obj.GetComponent<engine::ui::RectTransform>();
    if (!rt) return false;
    const float w = static_cast<float>(engine::render::Screen::width());
    const float h = static_cast<float>(engine::render::Screen::height());
    return rt->ContainsScreenPoint({1, 1}) && rt->ContainsScreenPoint({w - 1, h - 1});
}

bool BackdropReached(const engine::GameObject& obj) {
    const float w = static_cast<float>(engine::render::Screen::width());
    const float h = static_cast<float>(engine::render::Screen::height());
    // A grid over the screen whose outer points lie 4 pixels inside its edges.
    constexpr int kGrid = 16;
    for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j <= kGrid; ++j) {
            const engine::Vec2 p{4 + (w - 8) * static_cast<float>(i) / kGrid,
                                 4 + (h - 8) * static_cast<float>(j) / kGrid};
            engine::GameObject* top = engine::ui::EventSystem::Current()->RaycastTop(p);
            if (top && top->IsChildOf(obj)) return true;
        }
    return false;
}

// The shown wired controls under the panel, and why a press misses each one it misses.
std::vector<std::string> Unreachable(qmtest::TestGame& game, engine::GameObject& panel, int& checked) {
    std::vector<std::string> misses;
    checked = 0;
    std::vector<engine::GameObject*> controls;
    panel.Walk(
        [&](engine::GameObject& o) {
            if (o.activeInHierarchy() && Wired(o) && Shown(o)) controls.push_back(&o);
        },
        false);
    engine::ui::CanvasSystem::UpdateLayout();
    for (engine::GameObject* c : controls) {
        ++checked;
        if (IsBackdrop(*c)) {
            if (!BackdropReached(*c))
                misses.push_back("the backdrop '" + c->Path() + "' is covered everywhere");
        } else if (app::Result r = game.Driver().Reaches(*c); !r) {
            misses.push_back(r.message);
        }
    }
    return misses;
}

// How far the game is taken before a row opens its window.
// FirstBattle is a battle of a player who has seen no guide yet.
enum class Stage { Login, Notice, Title, Lobby, GoogleLobby, Battle, FirstBattle };

using Step = std::function<void(qmtest::TestGame&)>;

struct Row {
    const char* name;
    Stage stage;
    const char* panel;  // under the interface root: the window or dialog whose controls are pressed
    std::vector<Step> open;
    // An error line the row makes the game log on purpose.
    const char* expectedError = nullptr;
    // Real seconds let pass before the presses (a toast fades away).
    double settle = 1;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// A press on a path under the interface root.
Step P(std::string path) {
    return [path](qmtest::TestGame& g) { g.Press(kUi + path); };
}
// A press on the first shown wired control below a path (a card of a list).
Step First(std::string path) {
    return [path](qmtest::TestGame& g) {
        engine::GameObject* list = engine::FindPath(kUi + path);
        ASSERT_NE(list, nullptr) << path;
        engine::GameObject* card = nullptr;
        list->Walk(
            [&](engine::GameObject& o) {
                if (!card && o.activeInHierarchy() && Wired(o) && Shown(o)) card = &o;
            },
            false);
        ASSERT_NE(card, nullptr) << "no card under " << path;
        ASSERT_EQ(engine::FindPath(card->Path()), card) << card->Path() << " is not the first of its name";
        g.Press(card->Path());
    };
}
// A drag that scrolls a list up by `pixels` (its lower part comes into view).
Step Scroll(std::string path, float pixels) {
    return [path, pixels](qmtest::TestGame& g) {
        engine::GameObject* list = engine::FindPath(kUi + path);
        ASSERT_NE(list, nullptr) << path;
        engine::ui::CanvasSystem::UpdateLayout();
        const engine::Vec2 c = Centre(*list);
        g.Drag(kUi + path, c.x, c.y + pixels / 2);
        g.WaitReal(0.5);
        g.Drag(kUi + path, c.x, c.y + pixels / 2);
    };
}
Step Wait(double seconds) {
    return [seconds](qmtest::TestGame& g) { g.WaitReal(seconds); };
}
// A press on the placed tower, where the camera shows it.
void PressTower(qmtest::TestGame& g) {
    ASSERT_FALSE(Units::data.empty());
    Unit* unit = Units::data.begin()->second.Get();
    ASSERT_NE(unit, nullptr);
    g.Press(unit->gameObject().Path());
}
// Spends some of a balance: the daily refill fills the charged ones to or over their caps.
Step Spend(std::string key, int amount) {
    return [key, amount](qmtest::TestGame&) { Resource::Decrease(key, amount).Detach(); };
}
Step Do(std::function<void()> fn) {
    return [fn](qmtest::TestGame&) { fn(); };
}

const char* const kBattleHud = "window/hud_ingame/";
const std::string kSettingList = "window/dialog_setting/layout/scrollview";

// The presses that open the lobby's windows.
const Step kBase = P("window/hud/btns/btn_base");
const Step kLifestone = P("window/hud/btns/btn_lifestone");
const Step kInventory = P("window/hud/btns/btn_inventory");
const Step kShop = P("window/hud/btns/btn_shop");
const Step kSetting = P("window/hud/top/btn_setting");
const Step kQuest = P("window/hud/top/btn_quest");
const Step kFirstUnit = First("window/base/layout/layout_unit/viewport/content");
const Step kDeathstone = P("window/hud/resource/right/deathstone");
const Step kSweepCounter = P("window/map/layout/top/resource/sweep");
const Step kPartTab = P("window/base/layout/tap/btn_part");
const Step kArtifactTab = P("window/base/layout/tap/btn_artifact");
const Step kItemTab = P("window/inventory/layout/tap/btn_item");
const Step kMaterialTab = P("window/inventory/layout/tap/btn_material");
const Step kFirstPending = First("window/inventory/layout/layout_item/scrollview/viewport/content");
const Step kBoxTab = P("window/shop/layout/tap/btn_box");
const std::string kBoxCard = "window/shop/layout/layout_box/scroll_inventory/viewport/content/61/";
const std::string kAccount = kSettingList + "/viewport/content/account/login/";

// One row per window, dialog or tab: how far the game is taken, the panel, how it is opened.
// clang-format off
const Row kRows[] = {
    // Start-up.
    {"login", Stage::Login, "dialog_login", {}},
    {"notice_after_signin", Stage::Notice, "dialog_notice", {}},
    {"title", Stage::Title, "title", {}},
    // The lobby, the stage map and what it opens.
    {"lobby_hud", Stage::Lobby, "window/hud", {}},
    {"map_tiny", Stage::Lobby, "window/map", {}},
    {"map_general", Stage::Lobby, "window/map", {P("window/map/layout/tap/btn_general")}},
    {"map_special", Stage::Lobby, "window/map", {P("window/map/layout/tap/btn_special")}},
    {"map_boss", Stage::Lobby, "window/map", {P("window/map/layout/tap/btn_boss")}},
    {"rank", Stage::Lobby, "window/rank", {P("window/map/layout/btns/btn_rank")}},
    {"map_deck_unit", Stage::Lobby, "window/dialog_deck_unit", {P("window/map/layout/deck/0")}},
    {"enemy_detail", Stage::Lobby, "window/dialog_enemyDetail",
     {First("window/map/layout/layout_tiny/thumb/enemies")}},
    {"map_sweep", Stage::Lobby, "window/dialog_sweep",
     {Do([] { userData::cleared_stage_id_tiny(20); }), P("window/map/layout/tap/btn_general"),
      P("window/map/layout/tap/btn_tiny"), P("window/map/layout/layout_tiny/thumb/btn_previous"),
      P("window/map/layout/layout_tiny/thumb/sweep/btn_sweep")}},
    {"charge_sweep", Stage::Lobby, "window/dialog_chargeSweep",
     {P("window/map/layout/tap/btn_boss"), kSweepCounter}},
    {"charge_deathstone", Stage::Lobby, "window/dialog_chargeDeathstone", {kDeathstone}},
    {"adstamp_over_charge_sweep", Stage::Lobby, "window/dialog_adStamp",
     {Spend("sweep", 6), P("window/map/layout/tap/btn_boss"), kSweepCounter,
      P("window/dialog_chargeSweep/layout/product/ad/btn_ad")}},
    {"adstamp_over_charge_deathstone", Stage::Lobby, "window/dialog_adStamp",
     {Spend("stone_death", 10), kDeathstone, P("window/dialog_chargeDeathstone/layout/product/ad/btn_ad")}},
    // The base camp.
    {"base_unit", Stage::Lobby, "window/base", {kBase}},
    {"base_part", Stage::Lobby, "window/base", {kBase, kPartTab}},
    {"base_artifact", Stage::Lobby, "window/base", {kBase, kArtifactTab}},
    {"unit_detail", Stage::Lobby, "window/dialog_unitDetail", {kBase, kFirstUnit}},
    {"deck_of_unit", Stage::Lobby, "window/dialog_deck",
     {kBase, kFirstUnit, P("window/dialog_unitDetail/layout/btns/btn_equip")}},
    {"part_picker", Stage::Lobby, "window/dialog_parts",
     {kBase, kFirstUnit, P("window/dialog_unitDetail/layout/part/0")}},
    {"part_change", Stage::Lobby, "window/dialog_changePart",
     {kBase, kFirstUnit, P("window/dialog_unitDetail/layout/part/0"),
      First("window/dialog_parts/layout/scrollview/viewport/content")}},
    {"base_deck_unit", Stage::Lobby, "window/dialog_deck_unit",
     {kBase, P("window/base/layout/layout_unit/deck/0")}},
    {"base_deck_artifact", Stage::Lobby, "window/dialog_deck_artifact",
     {kBase, kArtifactTab, P("window/base/layout/layout_artifact/deck/0")}},
    {"artifact_detail", Stage::Lobby, "window/dialog_artifactDetail",
     {kBase, kArtifactTab, First("window/base/layout/layout_artifact/viewport/content")}},
    {"part_detail", Stage::Lobby, "window/dialog_partDetail",
     {kBase, kPartTab, First("window/base/layout/layout_part/viewport/content")}},
    {"dismantle_all_from_base", Stage::Lobby, "window/dialog_dismantleItems",
     {kBase, P("window/base/layout/btns/btn_dismantleAll")}},
    // The life stone.
    {"lifestone_tower", Stage::Lobby, "window/lifestone", {kLifestone}},
    {"lifestone_enhance", Stage::Lobby, "window/lifestone",
     {kLifestone, P("window/lifestone/layout/tap/btn_enhance")}},
    {"lifetower_detail", Stage::Lobby, "window/dialog_unitDetail",
     {kLifestone, P("window/lifestone/layout/tower/btn_lifetower")}},
    {"magicstones", Stage::Lobby, "window/dialog_magicstones",
     {kLifestone, P("window/lifestone/layout/tower/slot/0")}},
    {"magicstones_merge", Stage::Lobby, "window/dialog_magicstones",
     {kLifestone, P("window/lifestone/layout/tower/btns/btn_stone")}},
    {"magicstone_detail", Stage::Lobby, "window/dialog_magicstoneDetail",
     {kLifestone, First("window/lifestone/layout/tower/magicstones/viewport/content")}},
    // The inventory.
    {"inventory_box", Stage::Lobby, "window/inventory", {kInventory}},
    {"inventory_item", Stage::Lobby, "window/inventory", {kInventory, kItemTab}},
    {"inventory_material", Stage::Lobby, "window/inventory", {kInventory, kMaterialTab}},
    {"box_info", Stage::Lobby, "window/dialog_boxInfo",
     {kInventory, First("window/inventory/layout/layout_box/content")}},
    {"material_info", Stage::Lobby, "window/dialog_materialInfo",
     {kInventory, kMaterialTab, P("window/inventory/layout/layout_material/stones/gem")}},
    {"take_item", Stage::Lobby, "window/dialog_takeItem", {kInventory, kItemTab, kFirstPending}},
    {"dismantle_all_from_inventory", Stage::Lobby, "window/dialog_dismantleItems",
     {kInventory, kItemTab, P("window/inventory/layout/btns/btn_dismantleAll")}},
    {"reward", Stage::Lobby, "window/dialog_reward",
     {kInventory, P("window/inventory/layout/btns/btn_openAll"), Wait(3)}},
    // The shop.
    {"shop_package", Stage::Lobby, "window/shop", {kShop}},
    {"shop_diamond", Stage::Lobby, "window/shop", {kShop, P("window/shop/layout/tap/btn_diamond")}},
    {"shop_box", Stage::Lobby, "window/shop", {kShop, kBoxTab}},
    {"buy_shop_item", Stage::Lobby, "window/dialog_buy_shopItem",
     {kShop, kBoxTab, P(kBoxCard + "btns/btn_buy")}},
    {"box_info_from_shop", Stage::Lobby, "window/dialog_boxInfo",
     {kShop, kBoxTab, P(kBoxCard + "btn_infoChance")}},
    // The top buttons: settings, quests, mail, notices, the stamp card, the account.
    {"setting", Stage::Lobby, "window/dialog_setting", {kSetting}},
    {"setting_scrolled", Stage::Lobby, "window/dialog_setting", {kSetting, Scroll(kSettingList, 700)}},
    {"coupon", Stage::Lobby, "window/dialog_input",
     {kSetting, Scroll(kSettingList, 700), P(kSettingList + "/viewport/content/faq/btn_coupon")}},
    {"login_from_setting", Stage::Lobby, "dialog_login",
     {kSetting, Scroll(kSettingList, 500), P(kAccount + "unsigned/btn_signIn")}},
    {"quit_confirmation", Stage::Lobby, "dialog_notice",
     {kSetting, P("window/dialog_setting/layout/btns/btn_quit")}},
    {"quest_daily", Stage::Lobby, "window/dialog_quest", {kQuest}},
    {"quest_weekly", Stage::Lobby, "window/dialog_quest",
     {kQuest, P("window/dialog_quest/layout/tap/btn_weekly")}},
    {"quest_repeat", Stage::Lobby, "window/dialog_quest",
     {kQuest, P("window/dialog_quest/layout/tap/btn_repeat")}},
    {"quest_special", Stage::Lobby, "window/dialog_quest",
     {kQuest, P("window/dialog_quest/layout/tap/btn_special")}},
    {"postbox", Stage::GoogleLobby, "window/dialog_post", {P("window/hud/top/btn_post")}},
    {"withdrawal", Stage::GoogleLobby, "dialog/dialog_withdrawal",
     {kSetting, Scroll(kSettingList, 500), P(kAccount + "signed/btn_signOut"),
      P("dialog_notice/layout/btns/btn_ok")}},
    {"notice", Stage::Lobby, "window/notice", {P("window/hud/top/btn_notice")}},
    {"adstamp", Stage::Lobby, "window/dialog_adStamp", {P("window/hud/top/btn_adStamp")}},
    {"nickname", Stage::Lobby, "window/dialog_nickname", {P("window/hud/top/btn_account")}},
    // The shared pop-ups.
    {"toast", Stage::Lobby, "toast", {Do([] { Toast::Show("toast", "negative"); })}, nullptr, 0},
    {"system_message", Stage::Lobby, "dialog/dialog_system",
     {Do([] { Dialog_system::Show_error("REACH"); })}, "system error"},
    // The battle.
    {"battle_hud", Stage::Battle, kBattleHud, {}},
    {"lifetower_upgrade", Stage::Battle, "window/hud_ingame/bottom/upgrade",
     {qmtest::PlaceArrowTower, Wait(2.5), [](qmtest::TestGame& g) { g.Press("ingame/layout/lifetower"); }}},
    {"tower_upgrade", Stage::Battle, "window/hud_ingame/bottom/upgrade",
     {qmtest::PlaceArrowTower, PressTower}},
    {"tutorial", Stage::FirstBattle, "window/dialog_tutorial", {}},
    {"battle_unit_detail", Stage::Battle, "window/dialog_unitDetail_ingame",
     {P(std::string(kBattleHud) + "bottom/deck/1")}},
    {"battle_setting", Stage::Battle, "window/dialog_setting",
     {P(std::string(kBattleHud) + "top/btn_setting")}},
    {"give_up_confirmation", Stage::Battle, "dialog_notice",
     {P(std::string(kBattleHud) + "top/btn_setting"), P("window/dialog_setting/layout/btns/btn_quit")}},
    {"result", Stage::Battle, "window/dialog_result", {Do(Battle::Defeat), Wait(3)}},
};
// clang-format on

// This device's guest account and a Google test account, each with currencies, boxes,
// materials and a mail.
const char* kSeed = R"({
  "accounts": [
    {"id": "me", "guest_device": "test-device", "nickname": "Me",
     "balances": {"GE": 5000, "DI": 500, "AP": 50, "SW": 1, "BU": 3, "BA": 2, "BP": 2,
                  "SY": 50, "SU": 50, "SS": 50, "SR": 5, "WO": 5, "PW": 5, "CD": 3, "CP": 3}},
    {"id": "google", "linked": {"provider": "google", "email": "player.one@example.test"},
     "nickname": "One", "balances": {"GE": 500, "AP": 50}}],
  "mails": [
    {"account": "me", "table": "POST_TEST", "items": [{"item_code": "1", "item_count": 5}],
     "messages": [{"language": "default", "title": "Hi", "content": "A gift."}]},
    {"account": "google", "table": "POST_TEST", "items": [{"item_code": "1", "item_count": 5}],
     "messages": [{"language": "default", "title": "Hi", "content": "A gift."}]}]
})";

// Gear of every kind, owned and pending, so that the lists have cards.
void GiveGear() {
    userData::Add_myItem("part", 801, ItemManager_generator::get_part_stats(1, 0));
    userData::Add_myItem("part", 802, ItemManager_generator::get_part_stats(2, 1));
    userData::Add_myItem("artifact", 1, ItemManager_generator::get_artifact_stats(1, 1));
    userData::Add_myItem("artifact", 2, ItemManager_generator::get_artifact_stats(2, 0));
    userData::Add_myItem("magicstone", 901, ItemManager_generator::get_magicstone_stats(1, 0));
    userData::Add_myItem("magicstone", 902, ItemManager_generator::get_magicstone_stats(2, 1));
    userData::Add_myTempItem("unit", 501, ItemManager_generator::get_unit_stats(3, 1));
    userData::Add_myTempItem("lifetower", 502, ItemManager_generator::get_lifetower_stats(101, 0));
    userData::Add_myTempItem("artifact", 503, ItemManager_generator::get_artifact_stats(3, 2));
}

// Lets the waiting overlay go, as a player waits for it.
void Settle(qmtest::TestGame& game) {
    game.Runtime().RunUntil([] { return !engine::FindActive("canvas/ui_new/waiting"); }, 10);
}

void Boot(qmtest::TestGame& game, Stage stage) {
    ASSERT_TRUE(game.WaitActive(kUi + "dialog_login", 10));
    if (stage == Stage::Login) return;
    if (stage == Stage::Lobby || stage == Stage::Battle || stage == Stage::FirstBattle) {
        qmtest::ReachLobbyAsGuest(game);
    } else {
        game.Press(kUi + "dialog_login/layout/agree_privacy/btn_agree");
        if (stage == Stage::GoogleLobby) {
            services::Services::Current()->identity().scriptedPicker().Push(
                services::PickOutcome::Complete("player.one@example.test"));
            game.Press(kUi + "dialog_login/layout/btns/btn_google");
        } else {
            game.Press(kUi + "dialog_login/layout/btns/btn_guest");
        }
        ASSERT_TRUE(game.WaitActive(kUi + "dialog_notice", 10));
        if (stage == Stage::Notice) return;
        game.Press(kUi + "dialog_notice/layout/btns/btn_ok");
        game.WaitReal(1);
        ASSERT_TRUE(game.WaitInactive(kUi + "waiting", 10));
        if (stage == Stage::Title) return;
        game.Press(kUi + "title/layout/btns/btn_start");
        game.WaitReal(3.5);  // the black fade blocks presses meanwhile
        ASSERT_TRUE(game.WaitActive(kUi + "window/map", 5));
    }
    if (::testing::Test::HasFatalFailure()) return;
    if (stage != Stage::FirstBattle)
        for (int topic : {10, 20, 40, 50, 60, 70, 80, 100, 110}) userData::Set_complete_tutorial(topic);
    GiveGear();
    if (stage != Stage::Battle && stage != Stage::FirstBattle) return;
    ASSERT_TRUE(game.Press(kUi + "window/map/layout/btns/btn_battle"));
    ASSERT_TRUE(game.WaitActive(kUi + kBattleHud + "bottom/deck/1", 5));
    game.WaitReal(1.5);  // the camera's glide to the tower
}

class Reach : public ::testing::TestWithParam<Row> {};

TEST_P(Reach, EveryWiredControlTakesAPressAtItsCentre) {
    const Row& row = GetParam();
    engine::ClearLog();
    qmtest::Fixture f;
    f.startup = true;
    f.With("backend_seed.json", kSeed);
    qmtest::TestGame game(f);
    if (row.expectedError) game.ExpectError(row.expectedError);
    Boot(game, row.stage);
    if (HasFatalFailure()) return;
    for (const Step& step : row.open) {
        step(game);
        if (HasFatalFailure()) return;
        if (row.settle > 0) {
            game.WaitReal(0.5);
            Settle(game);
        }
    }
    if (row.settle > 0) {
        game.WaitReal(row.settle);
        Settle(game);
    }
    engine::GameObject* panel = engine::FindPath(kUi + row.panel);
    ASSERT_NE(panel, nullptr) << row.panel;
    ASSERT_TRUE(panel->activeInHierarchy()) << row.panel << " did not open";
    int checked = 0;
    std::vector<std::string> misses = Unreachable(game, *panel, checked);
    EXPECT_GT(checked, 0) << "no wired control is shown on " << row.panel;
    std::string all;
    for (const std::string& m : misses) all += "\n  " + m;
    EXPECT_TRUE(misses.empty()) << misses.size() << " of " << checked << " controls missed:" << all;
}

INSTANTIATE_TEST_SUITE_P(Windows, Reach, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& p) { return std::string(p.param.name); });

}  // namespace

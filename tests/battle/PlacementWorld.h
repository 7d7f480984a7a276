#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/Battle_deck.h"
#include "battle/Battle_deck_item_grabbed.h"
#include "battle/Unit.h"
#include "battle/Units.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/ItemManager.h"
#include "engine/Layers.h"
#include "engine/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_playerStats.h"
#include "sheets/json.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

// The game headless with the game's sheets and a small battle world for the placement
// tests: the real deck layout, a field of placement cells on the layer "nav" (with one
// "notInstall" and one "notWalkable" spot), small unit templates carrying the children the
// placement and placed units use, and the bar and effect assets. Field points are world
// points; the pointer works in screen pixels through the battle camera (Screen).
namespace placementtest {

inline constexpr int kTower = 0;      // a circle-range tower, price 2
inline constexpr int kBoxTower = 16;  // a box-range tower with four facings
inline constexpr int kSoldier = 26;   // the soldier

// The field in view of the battle camera: cells of 10 world units centred on x = -40..40,
// y = -30..50 (steps of 10).
inline constexpr float kFieldX0 = -40, kFieldX1 = 40, kFieldY0 = -30, kFieldY1 = 50;
inline const engine::Vec2 kNotInstall{40, 50};
inline const engine::Vec2 kNotWalkable{40, -30};
inline const engine::Vec2 kOffField{60, 100};

class PlacementWorld : public ::testing::Test {
  protected:
    PlacementWorld() {
        game.WaitFrames(2);
        EXPECT_TRUE(qm::json::ParsingSheets(qmtest::GameSheets()));
        qm::userData::data_player_stats = qm::userData_playerStats::Get_default();
        qm::userData::data_decks["unit"] = qm::userData_default::get_new_decks_unit();
        qm::userData::unitIds_currentDeck() = {kTower, kBoxTower, kSoldier, 7, 1};
        qm::userData::is_damageNum(true);
        qm::userData::is_progressBar(true);
        // Each deck unit's battle record as a new grade-0 unit has it, with a fixed range.
        for (int id : {kTower, kBoxTower, kSoldier, 7, 1}) {
            qm::userData::ItemStats stats = qm::ItemManager_generator::get_unit_stats(id, 0);
            stats["range"] = qm::Value(id == kBoxTower ? 30.0f : 60.0f);
            qm::ItemManager::unit_base_stats[id] = stats;
        }
        RegisterTemplates();
        EnsureCamera();
        BuildField();
        // The battle's HUD sets itself up on first use (hidden); show it as a battle start does.
        qm::Battle::Show_msg(false);
        qm::tool::ShowLayout(*qm::v::trHud_ingame());
        qm::Battle::exp_point = 10;
        qm::Battle_deck::Init();
        game.WaitFrames(2);  // the field's colliders enter the physics world
    }

    ~PlacementWorld() override { qm::states::isIngamePlay = false; }

    // A unit template: one footprint cell, every child the placement names.
    static std::unique_ptr<engine::GameObject> UnitTemplate(const std::string& name) {
        auto root = std::make_unique<engine::GameObject>(name);
        root->CreateChild("template_" + name);  // tells the templates apart after the lift renames the copy
        auto& col_obstacle = root->CreateChild("col_obstacle");
        col_obstacle.AddComponent<engine::NavMeshObstacle>().SetEnabled(false);
        col_obstacle.CreateChild("0").AddComponent<engine::render::SpriteRenderer>();
        auto& col = root->CreateChild("col");
        col.SetLayer(engine::Layers::Id("touch"));
        col.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
        auto& col_unit = root->CreateChild("col_unit");
        col_unit.SetLayer(engine::Layers::Id("unit"));
        auto& box = col_unit.AddComponent<engine::BoxCollider2D>();
        box.SetIsTrigger(true);
        box.SetSize({0.8f, 0.8f});
        auto& col_hit = root->CreateChild("col_hit");
        col_hit.AddComponent<engine::render::SpriteRenderer>().SetEnabled(false);
        col_hit.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
        root->CreateChild("range").AddComponent<engine::render::SpriteRenderer>().SetEnabled(false);
        for (const char* child : {"pos_center", "sprite", "pos_fx_upgrade", "pos_hp", "pos_coolAtk"})
            root->CreateChild(child);
        root->CreateChild("selector").SetActive(false);
        auto& overrap = root->CreateChild("overrap");
        overrap.AddComponent<engine::render::SpriteRenderer>();
        overrap.SetActive(false);
        return root;
    }

    static void RegisterTemplates() {
        for (int id : {kTower, kBoxTower, kSoldier, 7, 1})
            engine::Templates::Register("new/unit/" + std::to_string(id), UnitTemplate("unit"));
        for (const char* facing : {"right", "down", "left"})
            engine::Templates::Register("new/unit/16_" + std::string(facing), UnitTemplate(facing));

        auto hp = std::make_unique<engine::GameObject>("progress_hp");
        auto& progress = hp->CreateChild("effect").CreateChild("progress");
        // Bars and numbers float over the units: they must not catch the taps meant for them.
        progress.CreateChild("bar").AddComponent<engine::ui::Image>().SetRaycastTarget(false);
        for (const char* icon : {"slow", "stun", "cloaking", "resist_cloaking"})
            engine::Find(*hp, "effect")->CreateChild(icon);
        engine::Templates::Register("new/fx/progress_hp", std::move(hp));
        auto cool = std::make_unique<engine::GameObject>("progress_coolAtk");
        cool->CreateChild("bar").AddComponent<engine::ui::Image>().SetRaycastTarget(false);
        engine::Templates::Register("new/fx/progress_coolAtk", std::move(cool));
        auto damage = std::make_unique<engine::GameObject>("tDamage");
        damage->CreateChild("t").AddComponent<engine::ui::Text>().SetRaycastTarget(false);
        engine::Templates::Register("new/fx/tDamage", std::move(damage));
    }

    // The battle camera as the scene has it; made here when this build's scene has none.
    static void EnsureCamera() {
        if (engine::FindActive("cam_root/pivot/cam")) return;
        engine::GameObject& cam = engine::CreateObject("cam_root").CreateChild("pivot").CreateChild("cam");
        cam.SetLocalPosition({0, -1, -120});
        cam.AddComponent<engine::render::Camera>().SetOrthographicSize(130);
    }

    // The placement cells under "ingame/layout/map", shown at scale 10 like a stage map.
    void BuildField() {
        engine::GameObject& map = engine::CreateObject("map", engine::Get(*qm::v::trIngame(), "layout"));
        map.SetLocalScale({10, 10, 10});
        auto spot = [&](const char* name, engine::Vec2 at) {
            engine::GameObject& o = map.CreateChild(name);
            o.SetLayer(engine::Layers::Id("nav"));
            o.SetLocalPosition({at.x / 10, at.y / 10, 0});
            o.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
        };
        for (float x = kFieldX0; x <= kFieldX1; x += 10)
            for (float y = kFieldY0; y <= kFieldY1; y += 10) spot("cell", {x, y});
        spot("notInstall", kNotInstall);
        spot("notWalkable", kNotWalkable);
    }

    // A placed unit at a world point, set up as the placement does after the payment.
    qm::Unit& PlaceDirect(int id, engine::Vec2 at) {
        engine::GameObject* obj =
            engine::Instantiate("new/unit/" + std::to_string(id),
                                engine::Get(*qm::v::trIngame(), "layout/grabbedItem"), {at.x, at.y, 0});
        EXPECT_NE(obj, nullptr);
        auto& unit = obj->AddComponent<qm::Unit>();
        unit.Init(id);
        return unit;
    }

    engine::GameObject* Card(int slot) {
        return engine::Find(*qm::Battle_deck::trDeck(), std::to_string(slot));
    }
    engine::Vec2 CardCenter(int slot) {
        return Card(slot)->GetComponent<engine::ui::RectTransform>()->WorldBounds().center();
    }
    engine::GameObject* GrabbedLayer() { return engine::Get(*qm::v::trIngame(), "layout/grabbedItem"); }
    qm::Battle_deck_item_grabbed* Floating() {
        GrabbedLayer();
        for (engine::GameObject* o : GrabbedLayer()->Children())
            if (auto* g = o->GetComponent<qm::Battle_deck_item_grabbed>(); g && !g->IsBeingDestroyed())
                return g;
        return nullptr;
    }

    // The screen pixel of a world point, through the battle camera.
    static engine::Vec2 Screen(engine::Vec2 world) {
        return qm::tool::Pos_worldToScreen({world.x, world.y, 0});
    }

    // Pointer events (screen pixels), each followed by one frame.
    void Down(engine::Vec2 p) { Push(engine::input::InputEvent::Down(p)); }
    void Move(engine::Vec2 p) { Push(engine::input::InputEvent::Move(p)); }
    void Up(engine::Vec2 p) { Push(engine::input::InputEvent::Up(p)); }
    void Push(engine::input::InputEvent e) {
        engine::input::InputSystem::Current()->Push(std::move(e));
        game.Runtime().Frame();
    }

    // The screen pixel under which the floating copy's footprint lies on a world cell.
    static engine::Vec2 Holding(engine::Vec2 cell) {
        return Screen({cell.x, cell.y - qm::Battle_deck_item_grabbed::offset_hand});
    }
    // Lifts the card of a slot and holds the copy so that its footprint lies on `cell`.
    void LiftTo(int slot, engine::Vec2 cell) {
        engine::Vec2 c = CardCenter(slot);
        Down(c);
        Move({c.x, c.y + 160});
        Move(Holding(cell));
        game.Runtime().Frame();
    }
    // A tap on a world point.
    void Tap(engine::Vec2 world) {
        Down(Screen(world));
        Up(Screen(world));
    }

    qmtest::TestGame game;
};

}  // namespace placementtest

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Map.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/UnitBehaviours.h"
#include "core/v.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/assets/LayoutLoader.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Presentation.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Boot.h"
#include "sheets/json.h"
#include "support/GameSheets.h"

// A small battle world for the behaviour tests of the second group: the scene objects the
// behaviours look up ("ingame/layout/...", the interface's popup and experience display,
// the service host), the real unit, bullet and effect templates from assets/templates, units
// made from their templates with a stat record of the test's choosing, and plain enemies: a
// kinematic body with a "hitbox" (layer "enemy_hitbox") and a body collider "col" on layer
// "enemy", both circles of radius 3 world units.
namespace behaveb {

using qm::Enemy;
using qm::Unit;
using qm::Unit_stat;

// Stat values of a test unit (the record keys the stat getters read).
struct Stats {
    float range = 50;
    float atk = 10;
    float cool_atk = 1;
    float critical_rate = 0;
    float bullet_speed = 100;
    int bullet_count = 1;
    float enemy_slow_amount = 0;
    float produce_life = 0;
    int produce_gem = 0;
    float bounce_chance = 0;
};

class World {
  public:
    World() : presentation_(runtime_, {}) {
        qm::GameTypes::RegisterAll();
        engine::Physics2D::RegisterComponentTypes();
        engine::RegisterNavigationTypes();
        engine::Templates::SetLoader(engine::assets::LayoutLoader::LoadTemplate);
        // The unit rows: which kinds may target flying enemies.
        EXPECT_TRUE(qm::json::ParsingSheets(qmtest::GameSheets()));
        listener_ = engine::AddLogListener([this](const engine::LogLine& l) {
            if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
        });
        engine::GameObject& canvas = engine::CreateObject("canvas");
        engine::GameObject& ui = canvas.CreateChild("ui_new");
        ui.CreateChild("instanceUI_bottom");
        ui.CreateChild("instanceUI_top");
        engine::GameObject& hud = ui.CreateChild("window").CreateChild("hud_ingame");
        expPoint = &hud.CreateChild("top").CreateChild("exp_point");
        engine::CreateObject("_system");
        engine::CreateObject("ref");
        engine::GameObject& layout = engine::CreateObject("ingame").CreateChild("layout");
        for (const char* name : {"ally", "bullet", "fx", "enemy"}) layout.CreateChild(name);
        ally = engine::Find(layout, "ally");
        bullets = engine::Find(layout, "bullet");
        fxs = engine::Find(layout, "fx");
        enemies = engine::Find(layout, "enemy");
        qm::Battle::isPause = false;
        engine::Random::Game().Seed(7);
    }
    ~World() {
        engine::Templates::SetLoader(nullptr);
        engine::RemoveLogListener(listener_);
    }

    // A unit of `id` from its template (facing variant `facing` unless empty) at a world point,
    // at the placed scale, with its stat record and its behaviour; it starts next frame.
    engine::GameObject& MakeUnit(int id, engine::Vec2 at, const Stats& s = {},
                                 const std::string& facing = "") {
        std::string path = "new/unit/" + std::to_string(id) + (facing.empty() ? "" : "_" + facing);
        engine::GameObject* obj = engine::Instantiate(path, ally, {at.x, at.y, 0});
        EXPECT_NE(obj, nullptr) << path;
        obj->SetLocalScale(qm::v::default_size);
        auto& unit = obj->AddComponent<Unit>();
        unit.item_id = id;
        auto& stat = obj->AddComponent<Unit_stat>();
        stat.unit = unit;
        stat.stats_final = {{"range", s.range},
                            {"atk", s.atk},
                            {"cool_atk", s.cool_atk},
                            {"critical_rate", s.critical_rate},
                            {"bullet_speed", s.bullet_speed},
                            {"bullet_count", s.bullet_count},
                            {"enemy_slow_amount", s.enemy_slow_amount},
                            {"produce_life", s.produce_life},
                            {"produce_gem", s.produce_gem},
                            {"bounce_chance", s.bounce_chance},
                            {"splash_radius", 0.0f},
                            {"stun", 0.0f},
                            {"atk_double_chance", 0.0f},
                            {"move_speed", 0.0f},
                            {"hp", 100.0f}};
        stat.stats_base = stat.stats_final;
        stat.hp = 100;
        unit.stat = stat;
        EXPECT_TRUE(qm::UnitBehaviours::Add_unit_behaviour_b(*obj, id)) << id;
        return *obj;
    }

    // A plain ground enemy at a world point with `hp` hit points.
    Enemy& MakeEnemy(engine::Vec2 at, float hp = 100000) {
        engine::GameObject& obj = enemies->CreateChild("enemy");
        obj.SetPosition({at.x, at.y, 0});
        auto& body = obj.AddComponent<engine::Rigidbody2D>();
        body.SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto& enemy = obj.AddComponent<Enemy>();
        enemy.hp = enemy.hp_max = hp;
        for (auto [name, layer] : {std::pair{"hitbox", "enemy_hitbox"}, std::pair{"col", "enemy"}}) {
            engine::GameObject& c = obj.CreateChild(name);
            c.SetLayer(engine::Layers::Id(layer));
            auto& circle = c.AddComponent<engine::CircleCollider2D>();
            circle.SetRadius(3);
            circle.SetIsTrigger(true);
        }
        enemy.trHitbox = engine::Find(obj, "hitbox");
        return enemy;
    }

    // A battle field: the map's "nav/field" sprite covering the rectangle [lo, hi].
    void MakeField(engine::Vec2 lo, engine::Vec2 hi) {
        engine::GameObject& map = engine::CreateObject("map");
        engine::GameObject& field = map.CreateChild("nav").CreateChild("field");
        auto sprite = std::make_shared<engine::render::Sprite>();
        sprite->size = {hi.x - lo.x, hi.y - lo.y};
        sprite->pixelsPerUnit = 1;
        field.SetPosition({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0});
        field.AddComponent<engine::render::SpriteRenderer>().SetSprite(sprite);
        qm::Map::objMap = map;
    }

    // Runs frames until the physics world has stepped over the new objects too.
    void Run(int frames) { runtime_.RunFrames(frames); }
    // Runs frames until the condition holds (tested before each frame), at most `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Run(1);
        }
        return done();
    }
    // Frames of game time: seconds × 60.
    void RunSeconds(double seconds) { runtime_.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }

    engine::GameObject* ally = nullptr;
    engine::GameObject* bullets = nullptr;
    engine::GameObject* fxs = nullptr;
    engine::GameObject* enemies = nullptr;
    engine::GameObject* expPoint = nullptr;
    std::vector<std::string> errors;

  private:
    engine::Runtime runtime_;
    engine::render::Presentation presentation_;
    int listener_ = 0;
};

// Children of a layout named `name`.
inline int CountNamed(const engine::GameObject* layer, const std::string& name) {
    int n = 0;
    for (engine::GameObject* c : layer->Children())
        if (c->name() == name && !c->IsBeingDestroyed()) ++n;
    return n;
}

}  // namespace behaveb

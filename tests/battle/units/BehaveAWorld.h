#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Enemy_buff_stun.h"
#include "battle/Lifetower.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/UnitBehaviours.h"
#include "core/Value.h"
#include "core/v.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "sheets/json.h"
#include "support/GameSheets.h"

// A small battle world for the behaviour tests: the battle world's layouts, the game's
// sheets (for the fly rule), enemies made of a root with `Enemy`, a body collider on the
// layer "enemy" and a "hitbox" child, and frames stepped on the virtual clock.
namespace behave_a {

struct World {
    engine::Runtime runtime;
    engine::GameObject* ingame = nullptr;
    engine::GameObject* ally = nullptr;
    engine::GameObject* bullets = nullptr;
    engine::GameObject* enemies = nullptr;
    engine::GameObject* fx = nullptr;

    World() {
        EXPECT_TRUE(qm::json::ParsingSheets(qmtest::GameSheets()));
        // The registry of fixed objects looks these up on first use.
        engine::GameObject& canvas = engine::CreateObject("canvas");
        engine::GameObject& ui = canvas.CreateChild("ui_new");
        ui.CreateChild("instanceUI_bottom");
        ui.CreateChild("window").CreateChild("hud_ingame");
        engine::CreateObject("_system");
        engine::CreateObject("ref");
        ingame = &engine::CreateObject("ingame");
        engine::GameObject& layout = ingame->CreateChild("layout");
        ally = &layout.CreateChild("ally");
        bullets = &layout.CreateChild("bullet");
        enemies = &layout.CreateChild("enemy");
        fx = &layout.CreateChild("fx");
        qm::Battle::isPause = false;
        // Effects and projectiles load from templates; plain placeholders stand in for them.
        for (const char* path :
             {"new/bullet/0", "new/bullet/3", "new/bullet/4", "new/bullet/7", "new/bullet/11",
              "new/bullet/100", "new/bullet/101", "new/bullet/102", "new/fx/fx_hit_ice", "new/fx/fx_hit",
              "new/fx/fx_muzzle_cannon", "new/fx/fx_explosion_cannon"})
            if (!engine::Templates::Exists(path))
                engine::Templates::Register(path, std::make_unique<engine::GameObject>("t"));
        // The boomerang meets hit boxes with its own trigger, moved by a body; it flies at scale 10.
        auto boomerang = std::make_unique<engine::GameObject>("boomerang");
        boomerang->AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto& trigger = boomerang->AddComponent<engine::CircleCollider2D>();
        trigger.SetRadius(0.2f);
        trigger.SetIsTrigger(true);
        engine::Templates::Register("new/bullet/26", std::move(boomerang));
    }

    // An enemy whose root stands at `pos`; its body collider (radius 1) lies `bodyOffset` from it.
    qm::Enemy& MakeEnemy(engine::Vec2 pos, bool fly = false, engine::Vec2 bodyOffset = {}) {
        engine::GameObject& root = enemies->CreateChild("enemy");
        root.SetPosition({pos, 0});
        auto& enemy = root.AddComponent<qm::Enemy>();
        enemy.enemy_skill.is_fly = fly;
        // Tough enough that no test's hits kill it (a death needs the whole battle).
        enemy.hp = enemy.hp_max = 100000;
        engine::GameObject& body = root.CreateChild("col");
        body.SetLayer(engine::Layers::Id("enemy"));
        body.SetLocalPosition({bodyOffset, 0});
        body.AddComponent<engine::CircleCollider2D>().SetRadius(1);
        engine::GameObject& hitbox = root.CreateChild("hitbox");
        hitbox.SetLayer(engine::Layers::Id("enemy_hitbox"));
        hitbox.SetLocalPosition({0, 3, 0});
        hitbox.AddComponent<engine::CircleCollider2D>().SetRadius(1);
        enemy.trHitbox = hitbox;
        return enemy;
    }

    // A placed unit of `id` at `pos` with its final stats and its behaviour from the wiring.
    // Every muzzle and centre point the kinds look up sits at the unit's origin.
    engine::GameObject& MakeUnit(int id, engine::Vec2 pos, const qm::Dict& stats) {
        engine::GameObject& obj = ally->CreateChild(std::to_string(id));
        obj.SetPosition({pos, 0});
        for (const char* path :
             {"sprite/body/pivot/head/pos_shoot", "sprite/pos_shoot", "sprite/root/soldier/pos_shoot"}) {
            engine::GameObject* at = &obj;
            std::string rest = path;
            while (!rest.empty()) {
                const size_t slash = rest.find('/');
                const std::string name = rest.substr(0, slash);
                engine::GameObject* next = engine::Find(*at, name);
                at = next ? next : &at->CreateChild(name);
                rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
            }
        }
        obj.CreateChild("pos_center");
        auto& unit = obj.AddComponent<qm::Unit>();
        unit.item_id = id;
        auto& stat = obj.AddComponent<qm::Unit_stat>();
        stat.unit_id = id;
        stat.stats_final = stats;
        unit.stat = stat;
        qm::UnitBehaviours::Add_unit_behaviour(obj, id);
        return obj;
    }

    // The life tower of `id` at `pos` with its final stats and its behaviour from the wiring.
    engine::GameObject& MakeLifetower(int id, engine::Vec2 pos, const qm::Dict& stats) {
        engine::GameObject& obj = ingame->CreateChild("lifetower");
        obj.SetPosition({pos, 0});
        obj.CreateChild("sprite").CreateChild("body").CreateChild("crystal").CreateChild("pos_shoot");
        auto& tower = obj.AddComponent<qm::Lifetower>();
        tower.tower_id = id;
        auto& stat = obj.AddComponent<qm::Lifetower_stat>();
        stat.unit_id = id;
        stat.stats_final = stats;
        tower.stat = stat;
        qm::UnitBehaviours::Add_lifetower_behaviour(obj, id);
        return obj;
    }

    // Runs frames of 1/60 s of real (and, at speed 1, game) time.
    void Frames(int n) { runtime.RunFrames(n); }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Runs frames until a projectile is in flight (at most 5 s).
    void RunUntilBullet() {
        for (int i = 0; i < 300 && bullets->childCount() == 0; ++i) Frames(1);
        ASSERT_GT(bullets->childCount(), 0u);
    }
};

// A stat record of floats (bullet_count is an int).
inline qm::Dict Stats(std::initializer_list<std::pair<const char*, float>> values) {
    qm::Dict d;
    for (auto& [k, v] : values) {
        if (std::string(k) == "bullet_count")
            d[k] = static_cast<int>(v);
        else
            d[k] = v;
    }
    return d;
}

// Live children of a layout whose name is `name` (any name when empty).
inline size_t LiveChildren(const engine::GameObject& layout, const std::string& name = "") {
    size_t n = 0;
    for (engine::GameObject* b : layout.Children())
        if (!b->IsBeingDestroyed() && (name.empty() || b->name() == name)) ++n;
    return n;
}

inline size_t BulletCount(const World& w) {
    size_t n = 0;
    for (engine::GameObject* b : w.bullets->Children())
        if (!b->IsBeingDestroyed()) ++n;
    return n;
}

}  // namespace behave_a

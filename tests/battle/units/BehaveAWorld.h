#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Enemy_buff_stun.h"
#include "core/v.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider2D.h"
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
              "new/bullet/26", "new/bullet/100", "new/bullet/101", "new/bullet/102", "new/fx/fx_hit_ice",
              "new/fx/fx_hit", "new/fx/fx_muzzle_cannon", "new/fx/fx_explosion_cannon"})
            if (!engine::Templates::Exists(path))
                engine::Templates::Register(path, std::make_unique<engine::GameObject>("t"));
    }

    // An enemy whose root stands at `pos`; its body collider (radius 1) lies `bodyOffset` from it.
    qm::Enemy& MakeEnemy(engine::Vec2 pos, bool fly = false, engine::Vec2 bodyOffset = {}) {
        engine::GameObject& root = enemies->CreateChild("enemy");
        root.SetPosition({pos, 0});
        auto& enemy = root.AddComponent<qm::Enemy>();
        enemy.enemy_skill.is_fly = fly;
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

    // Runs frames of 1/60 s of real (and, at speed 1, game) time.
    void Frames(int n) { runtime.RunFrames(n); }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};

inline size_t BulletCount(const World& w) {
    size_t n = 0;
    for (engine::GameObject* b : w.bullets->Children())
        if (!b->IsBeingDestroyed()) ++n;
    return n;
}

}  // namespace behave_a

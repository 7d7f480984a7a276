/*
 * Moves a projectile toward the target's current position frame by frame and calls the enemy's Hit
 * once it is within 1 unit. Init must come first, because an Update without an enemy or a bullet
 * ends the shot.
 */
#include "battle/Enemy_bullet.h"

#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {

void Enemy_bullet::Init(engine::GameObject& obj) {
    bullet = obj;
    if (engine::GameObject* ingame = v::trIngame())
        if (engine::GameObject* layer = engine::Get(*ingame, "layout/bullet")) obj.SetParent(*layer, true);
    obj.SetLocalScale(v::default_size);
    enemy = gameObject().GetComponent<Enemy>();
}

void Enemy_bullet::Update() {
    if (IsBeingDestroyed()) return;
    if (!enemy || !enemy->targetUnit || !bullet) {
        End();
        return;
    }
    engine::Vec3 from = bullet->position();
    engine::Vec3 to = enemy->targetUnit->gameObject().position();
    engine::Vec2 d{to.x - from.x, to.y - from.y};
    float dist = d.Length();
    if (dist > 1) {
        float step = enemy->bullet_speed * static_cast<float>(engine::Time::deltaTime());
        // The step is cut to the distance left, so the projectile lands on the target instead of
        // passing it: with dist 5 and step 8 it moves 5. The hit comes in a later Update.
        if (step >= dist)
            bullet->SetPosition({to.x, to.y, from.z});
        else
            bullet->SetPosition({from.x + d.x / dist * step, from.y + d.y / dist * step, from.z});
        return;
    }
    enemy->Hit();
    End();
}

void Enemy_bullet::End() {
    if (bullet) engine::Destroy(*bullet);
    engine::Destroy(*this);
}

// Also reached when the enemy's object goes without End; the projectile may hang under another
// parent and would stay behind.
void Enemy_bullet::OnDestroy() {
    if (bullet) engine::Destroy(*bullet);
}

}  // namespace qm

/*
 * Flies a crossbow bolt in a straight line until it leaves the field or its tower is gone. Init
 * fixes the direction once and gives the bolt object a trigger that reports hits to the tower.
 * Update then recomputes the position from the distance travelled. Hits do not end the flight, so
 * one bolt can strike several enemies.
 */
#include "battle/units/Unit_tower_crossbow_bullet.h"

#include <cmath>

#include "battle/Enemy.h"
#include "battle/units/Behaviour_area.h"
#include "battle/units/Unit_tower_crossbow.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"

namespace qm {

void Unit_tower_crossbow_bullet::Init(engine::GameObject& obj) {
    bullet = obj;
    obj.SetName("bullet_crossbow");
    if (engine::GameObject* layer = v::trBullet()) obj.SetParent(*layer);
    obj.SetLocalScale(v::default_size);
    tower = gameObject().GetComponent<Unit_tower_crossbow>();
    if (engine::GameObject* arrow = engine::Find(gameObject(), "sprite/pin/body/arrow")) {
        // An arrow rotation of 90° gives dir = (0, 1), which atan2 below turns back into 90°.
        // Without the arrow object, dir stays (1, 0) and the bolt points along 0°.
        float a = arrow->rotation() * engine::kDegToRad;
        dir = {std::cos(a), std::sin(a)};
    }
    obj.SetRotation(std::atan2(dir.y, dir.x) * engine::kRadToDeg);
    auto& trigger = obj.AddComponent<Unit_tower_crossbow_bullet_collider_trigger>();
    trigger.tower = tower;
    colliderTrigger = trigger;
}

void Unit_tower_crossbow_bullet::Update() {
    // Move dereferences tower unchecked, so this test has to come before it.
    if (!tower) {
        SelfDestroy();
        return;
    }
    Move();
    if (bullet && Behaviour_area::IsOutsideField(bullet->position().xy())) SelfDestroy();
}

void Unit_tower_crossbow_bullet::Move() {
    if (!bullet) return;
    // Despite its name this is distance: 0.02 s at speed 150 adds 3 units.
    timeElapsed += static_cast<float>(engine::Time::deltaTime()) * tower->bullet_speed();
    // The muzzle is read afresh in each step, so a bolt in flight shifts along with it if the
    // muzzle moves.
    engine::Vec3 origin = tower->trShoot ? tower->trShoot->position() : tower->gameObject().position();
    engine::Vec2 p = origin.xy() + dir * timeElapsed;
    bullet->SetPosition({p.x, p.y, 0});
}

void Unit_tower_crossbow_bullet::SelfDestroy() {
    if (bullet) engine::Destroy(*bullet);
    if (!IsBeingDestroyed()) engine::Destroy(*this);
}

void Unit_tower_crossbow_bullet::OnDestroy() {
    // The bolt is not a child of the tower, so it must be removed here when the tower's object
    // goes. The check skips a bolt that SelfDestroy has already marked.
    if (bullet && !bullet->IsBeingDestroyed()) engine::Destroy(*bullet);
    bullet.Reset();
    tower.Reset();
}

}  // namespace qm

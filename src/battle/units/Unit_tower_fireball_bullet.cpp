/*
 * Flies one ball along a direction fixed at launch and deals its repeated damage. Init has to run
 * right after the component is added, since it supplies the ball, the direction and the collector
 * that Update works with. Each frame Move places the ball, then Check_dotDmg reads the collector's
 * list and passes the enemies to the tower's Hit. The ball and this component are separate
 * objects, so the clean-up here takes care of both.
 */
#include "battle/units/Unit_tower_fireball_bullet.h"

#include <algorithm>
#include <cmath>

#include "battle/Enemy.h"
#include "battle/units/Behaviour_steps.h"
#include "battle/units/Unit_tower_fireball.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"

namespace qm {

// Even spread around the aim: index 1 turns 15 degrees left, index 2 the same to the right. An
// index outside 0 to 5 gets 0 and flies along ball 0's line.
float Unit_tower_fireball_bullet::FanAngle(int index) {
    static constexpr float kFan[] = {0, 15, -15, 30, -30, 45};
    return index >= 0 && index < 6 ? kFan[index] : 0;
}

void Unit_tower_fireball_bullet::Init(engine::GameObject& obj, int index) {
    bullet = obj;
    obj.SetName("bullet_fireball");
    if (engine::GameObject* layer = v::trBullet()) obj.SetParent(*layer);
    obj.SetLocalScale(v::default_size);
    tower = gameObject().GetComponent<Unit_tower_fireball>();
    engine::Vec3 aim{};
    if (tower && tower->enemy) {
        engine::Vec3 from = tower->trShoot ? tower->trShoot->position() : tower->gameObject().position();
        engine::Vec3 d = tower->enemy->gameObject().position() - from;
        float length = d.Length();
        // The length test keeps the division away from zero when the target stands on the muzzle.
        if (length >= 0.00001f) aim = d * (1.0f / length);
    }
    float turn = FanAngle(index) * engine::kDegToRad;
    // Plane rotation by the fan angle: an aim of (1, 0) turned by 30 degrees becomes about (0.87,
    // 0.5).
    dir = {aim.x * std::cos(turn) - aim.y * std::sin(turn), aim.x * std::sin(turn) + aim.y * std::cos(turn)};
    // The 90 degrees are added to the flight angle, so a ball flying right, dir (1, 0), is rotated
    // to 90.
    obj.SetRotation(std::atan2(dir.y, dir.x) * engine::kRadToDeg + 90);
    colCollector = obj.AddComponent<Unit_tower_fireball_bullet_collider_collector>();
}

void Unit_tower_fireball_bullet::Update() {
    if (tower)
        Move();
    else
        SelfDestroy();
    Check_dotDmg();
}

void Unit_tower_fireball_bullet::Move() {
    if (!bullet || bullet->IsBeingDestroyed()) return;
    timeElapsed += static_cast<float>(engine::Time::deltaTime()) * tower->bullet_speed();
    engine::Vec3 origin = tower->trShoot ? tower->trShoot->position() : tower->gameObject().position();
    // Computed from the muzzle's present position, not from the ball's last one, so a muzzle that
    // moves carries the ball with it.
    engine::Vec2 p = origin.xy() + dir * timeElapsed;
    bullet->SetPosition({p.x, p.y, 0});
    // With a range of 4 the ball ends once it is more than 6 units from the muzzle.
    if (engine::Vec2::Distance(origin.xy(), p) > 1.5f * tower->range()) Disapear();
}

void Unit_tower_fireball_bullet::Check_dotDmg() {
    // The call that fills the timer only adds time; the burn comes with the next call. At 0.04 s
    // per frame the timer reads 0.04, 0.08, 0.12, and the fourth call burns and starts again from
    // 0.
    if (dotTimer < cool_dotDmg) {
        dotTimer += static_cast<float>(engine::Time::deltaTime());
        return;
    }
    if (colCollector && !colCollector->enemy_colliders.empty()) {
        // A copy, so the loop stays valid if a hit leads to the collector changing its list.
        auto touching = colCollector->enemy_colliders;
        for (const auto& c : touching) {
            if (!c || !tower) continue;
            // The collider sits on a child object; the Enemy component is on its parent.
            engine::GameObject* parent = c->gameObject().parent();
            if (Enemy* enemy = parent ? parent->GetComponent<Enemy>() : nullptr) tower->Hit(*enemy);
        }
    }
    dotTimer = 0;
}

void Unit_tower_fireball_bullet::Disapear() {
    if (bullet) Behaviour_steps::Make_fx("new/bullet/8_disapear", bullet->position(), v::default_size, 1.0);
    SelfDestroy();
}

// The guards let this run again, or after the ball has gone, without destroying anything twice.
void Unit_tower_fireball_bullet::SelfDestroy() {
    if (bullet && !bullet->IsBeingDestroyed()) engine::Destroy(*bullet);
    if (!IsBeingDestroyed()) engine::Destroy(*this);
}

void Unit_tower_fireball_bullet::OnDestroy() {
    if (bullet && !bullet->IsBeingDestroyed()) engine::Destroy(*bullet);
    bullet.Reset();
    tower.Reset();
}

}  // namespace qm

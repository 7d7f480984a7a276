/*
 * Steers an orb to the experience display and pays out on arrival. Init supplies the orb and sets
 * isActive, without which Update does nothing; Update recomputes the goal and moves the orb until
 * it is within 1 unit, then Hit credits the experience and removes orb and component.
 */
#include "battle/units/Unit_tower_lifeCrystal_bullet.h"

#include "battle/Battle_expPoint.h"
#include "battle/units/Unit_tower_lifeCrystal.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {

void Unit_tower_lifeCrystal_bullet::Init(engine::GameObject& obj) {
    bullet = obj;
    if (engine::GameObject* ui = v::trUI_new()) trExp = engine::Get(*ui, "window/hud_ingame/top/exp_point");
    if (engine::GameObject* layer = v::trBullet()) obj.SetParent(*layer);
    obj.SetLocalScale(v::default_size * 0.85f);
    tower = gameObject().GetComponent<Unit_tower_lifeCrystal>();
    isActive = true;
}

void Unit_tower_lifeCrystal_bullet::Update() {
    if (!isActive || !bullet) return;
    // The display lies on the screen-space interface; the orb flies to where it shows.
    engine::Vec3 target =
        trExp ? tool::Pos_screenToWorld(trExp->position()) : bullet->position() - engine::Vec3{0, 30, 0};
    // Without a display the two offsets of 30 cancel out: an orb at y 5 gets a target of -25 and a
    // goal of 5, its own place, so it arrives at once.
    pos_exp = {target.x, target.y + 30};
    engine::Vec2 at = bullet->position().xy();
    float distance = engine::Vec2::Distance(at, pos_exp);
    if (distance <= 1) {
        Hit();
        return;
    }
    // Grows per frame, not per second: from 10 the first step uses 10.7, the second about 11.4.
    exp_speed *= 1.07f;
    float step = exp_speed * static_cast<float>(engine::Time::deltaTime());
    // The last step is cut to land exactly on the goal; the next Update then sees the arrival.
    engine::Vec2 p = step >= distance ? pos_exp : at + (pos_exp - at) * (step / distance);
    bullet->SetPosition({p.x, p.y, 0});
}

void Unit_tower_lifeCrystal_bullet::Hit() {
    // Cleared first, so a further Update cannot pay the experience twice.
    isActive = false;
    if (tower) Battle_expPoint::Increase_exp(tower->produce_life());
    if (bullet && !bullet->IsBeingDestroyed()) engine::Destroy(*bullet);
    if (!IsBeingDestroyed()) engine::Destroy(*this);
}

void Unit_tower_lifeCrystal_bullet::OnDestroy() {
    if (bullet && !bullet->IsBeingDestroyed()) engine::Destroy(*bullet);
    bullet.Reset();
    tower.Reset();
}

}  // namespace qm

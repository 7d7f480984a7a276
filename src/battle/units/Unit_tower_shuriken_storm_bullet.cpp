/*
 * Moves one shuriken and decides after each hit whether it ends or bounces. Init sets the state
 * before the first Update, which moves it along dir and measures the distance from pos_start.
 * OnTriggerEnter filters the contact, lets the tower deal the damage and passes on to After_hit. A
 * bounce only rewrites dir and pos_start, so the same Update carries it on. Every ending goes
 * through SelfDestroy.
 */
#include "battle/units/Unit_tower_shuriken_storm_bullet.h"

#include <vector>

#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/units/Behaviour_steps.h"
#include "battle/units/Unit_tower_shuriken_storm.h"
#include "core/v.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"

namespace qm {
namespace {

engine::Vec2 Direction(engine::Vec2 d) {
    float length = d.Length();
    // Avoids dividing by a length of about 0; with the zero vector the shuriken stays in place.
    return length < 0.00001f ? engine::Vec2{} : d / length;
}

}  // namespace

void Unit_tower_shuriken_storm_bullet::Init(Unit_tower_shuriken_storm& shooter, float x, float y) {
    engine::GameObject& obj = gameObject();
    obj.SetName("bullet_shuriken");
    trPivot = engine::Find(obj, "sprite");
    trPivot_shadow = engine::Find(obj, "shadow");
    dir = Direction({x, y});
    if (engine::GameObject* layer = v::trBullet()) obj.SetParent(*layer);
    obj.SetLocalScale(v::default_size);
    tower = shooter;
    // Copied once, so a later change of the tower's speed leaves this shuriken alone, while range,
    // attack and bounce chance are read from the tower when needed.
    bullet_speed = shooter.bullet_speed();
    hitCount = 0;
    isTargeted = false;
    // Read after the parent change, so the flight is measured from the position the shuriken
    // really starts at.
    pos_start = obj.position().xy();
}

void Unit_tower_shuriken_storm_bullet::Update() {
    // Destruction waits for the end of the frame, so calls can still arrive after SelfDestroy.
    if (gameObject().IsBeingDestroyed()) return;
    if (!tower) {
        SelfDestroy();
        return;
    }
    float dt = static_cast<float>(engine::Time::deltaTime());
    for (const auto& spin : {trPivot, trPivot_shadow})
        if (spin) spin->SetLocalRotation(spin->localRotation() - 550 * dt);
    engine::Vec3 p = gameObject().position();
    engine::Vec2 next = p.xy() + dir * (dt * bullet_speed);
    gameObject().SetPosition({next.x, next.y, p.z});
    if (engine::Vec2::Distance(next, pos_start) > tower->range()) SelfDestroy();
}

void Unit_tower_shuriken_storm_bullet::OnTriggerEnter(engine::Collider& other) {
    if (gameObject().IsBeingDestroyed() || isTargeted) return;
    engine::GameObject& obj = other.gameObject();
    if (obj.name() != "hitbox" || !obj.parent()) return;
    Enemy* enemy = obj.parent()->GetComponent<Enemy>();
    // An enemy the shuriken may not hit (or a hit after its tower is gone) is passed through.
    if (!enemy || !tower || !Behaviour_steps::isTargetable(*enemy, tower->unit ? tower->unit->item_id : -1))
        return;
    isTargeted = true;
    tower->Hit(*enemy, hitCount);
    After_hit();
}

void Unit_tower_shuriken_storm_bullet::After_hit() {
    // Hits come with hitCount 0, 1 and 2; the third one ends here without another roll.
    if (hitCount >= 2) {
        SelfDestroy();
        return;
    }
    // Raised only after Hit has used the old value, and before the roll.
    ++hitCount;
    isTargeted = false;
    // A chance of 0 never bounces, as no roll lies below 0.
    if (!(engine::Random::Game().Value() < tower->bounce_chance())) {
        SelfDestroy();
        return;
    }
    engine::Vec2 at = gameObject().position().xy();
    // The circle has the tower's range as its radius but is centred on the shuriken, so a bounce
    // can lead outside the tower's own range.
    auto found = engine::Physics2D::OverlapCircleAll(at, tower->range(), engine::Layers::Mask({"enemy"}));
    // Direction and start stay, so only the rest of the range is left, and a later hit counts as a
    // bounce. Colliders without a targetable enemy end the shuriken instead, further down.
    if (found.empty()) return;  // flies on as it was
    int unitId = tower->unit ? tower->unit->item_id : -1;
    std::vector<engine::Collider*> candidates;
    for (engine::Collider* c : found) {
        engine::GameObject* parent = c->gameObject().parent();
        Enemy* e = parent ? parent->GetComponent<Enemy>() : nullptr;
        if (e && Behaviour_steps::isTargetable(*e, unitId)) candidates.push_back(c);
    }
    if (candidates.empty()) {
        SelfDestroy();
        return;
    }
    int pick = engine::Random::Game().Range(0, static_cast<int>(candidates.size()));
    // The new start gives the bounce a full range again. The direction is fixed now and does not
    // follow the enemy.
    pos_start = at;
    dir = Direction(candidates[static_cast<size_t>(pick)]->gameObject().position().xy() - at);
}

void Unit_tower_shuriken_storm_bullet::SelfDestroy() {
    if (!gameObject().IsBeingDestroyed()) engine::Destroy(gameObject());
}

}  // namespace qm

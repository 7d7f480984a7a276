/*
 * Fires a beam at a target when the cooldown is over. Update advances the cooldown and calls
 * Attack at a ready moment; Attack makes sure of a target, shoots and restarts the cooldown.
 * Make_bullet puts the beam into the scene with its own component, which later reports the enemies
 * it touched back through Hit.
 */
#include "battle/units/Unit_tower_lightWatch.h"

#include <cmath>

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "battle/units/Unit_tower_lightWatch_bullet.h"
#include "engine/Scene.h"
#include "playerdata/Sound.h"

namespace qm {

void Unit_tower_lightWatch::Start() {
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    anim = Behaviour_steps::Find_animator(gameObject());
    trShoot = engine::Find(gameObject(), "sprite/pos_shoot");
    beam = engine::Templates::Get("new/bullet/1");
}

void Unit_tower_lightWatch::Update() {
    if (!isActive || Battle::isPause) return;
    Behaviour_steps::Cooldown_step(*this);
    if (isReadyShoot) Attack();
}

void Unit_tower_lightWatch::OnDestroy() {
    enemy.Reset();
    unit.Reset();
    anim.Reset();
    trShoot.Reset();
}

void Unit_tower_lightWatch::Attack() {
    // A held target is kept while it is in range, even if another enemy has come nearer.
    if (!enemy || !IsTargetInRange()) Search_target();
    // Leaves isReadyShoot set, so the search is tried again without waiting for another cooldown.
    if (!enemy) return;
    Shoot();
    // Runs whether or not Shoot kept the target, so a dropped target costs the cooldown too.
    cool_attack_timer = 0;
    isReadyShoot = false;
}

void Unit_tower_lightWatch::Search_target() {
    Behaviour_steps::Circle_search(gameObject().position(), range(), Behaviour_steps::Owner_id(unit), enemy);
}

bool Unit_tower_lightWatch::IsTargetInRange() const {
    return Behaviour_steps::IsInRange(gameObject().position(), enemy, range());
}

void Unit_tower_lightWatch::Shoot() {
    Behaviour_steps::Shot_step(*this, true);
}

void Unit_tower_lightWatch::Make_bullet() {
    if (!beam || !enemy) return;
    engine::Vec3 from = trShoot ? trShoot->position() : gameObject().position();
    engine::Vec2 d = enemy->gameObject().position().xy() - from.xy();
    // A target on the muzzle gives no direction, so the beam then keeps angle 0.
    float degrees = d.Length() < 0.00001f ? 0 : Behaviour_steps::Angle_of(d);
    engine::GameObject& obj = engine::Instantiate(*beam, nullptr, from, degrees);
    // The component goes on the beam object, not on the tower, so removing the tower does not
    // remove the beam.
    obj.AddComponent<Unit_tower_lightWatch_bullet>().Init(*this);
    Sound::Playsfx("shoot_light");
}

void Unit_tower_lightWatch::Hit(const std::vector<engine::Ref<Enemy>>& enemies) {
    int unitId = Behaviour_steps::Owner_id(unit);
    for (const auto& e : enemies) {
        // The list was gathered over time, so an enemy may have gone or become untargetable since
        // it was touched.
        if (!e || !Behaviour_steps::isTargetable(*e, unitId)) continue;
        // Asked anew for each enemy, so one result is not shared by the whole list.
        float critical = Behaviour_steps::Critical_rate(unit);
        Behaviour_steps::Standard_hit(e.Get(), unitId, atk(), critical, "bow");
    }
}

// Without a unit or its stat the cooldown is 1000 and the range 0.
float Unit_tower_lightWatch::cool_atk() const {
    return unit && unit->stat ? unit->stat->cool_atk() : 1000;
}
float Unit_tower_lightWatch::range() const {
    return unit && unit->stat ? unit->stat->range() : 0;
}
float Unit_tower_lightWatch::atk() const {
    return unit && unit->stat ? unit->stat->atk() : 0;
}

}  // namespace qm

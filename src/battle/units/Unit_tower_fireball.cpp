/*
 * Drives a tower that holds one target and throws a volley at it when the cooldown is over. Start
 * caches the unit, the animator and the two marker objects; Update then advances the timers and
 * either searches or, with a target held, shoots. The balls are components added to this same
 * object, and they come back to it for speed, range and Hit while they fly.
 */
#include "battle/units/Unit_tower_fireball.h"

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "battle/units/Unit_tower_fireball_bullet.h"
#include "engine/Scene.h"
#include "playerdata/Sound.h"

namespace qm {

void Unit_tower_fireball::Start() {
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    anim = Behaviour_steps::Find_animator(gameObject());
    trShoot = engine::Find(gameObject(), "sprite/pos_shoot");
    trCenter = engine::Find(gameObject(), "pos_center");
}

void Unit_tower_fireball::Update() {
    if (!isActive || Battle::isPause) return;
    Behaviour_steps::Cooldown_step(*this);
    Behaviour_steps::Search_step(*this);
    // A target found here is shot at in the next frame at the earliest, because this branch
    // returns.
    if (!enemy) {
        Search_target();
        return;
    }
    if (isReadyShoot) Shoot();
}

void Unit_tower_fireball::OnDestroy() {
    enemy.Reset();
    unit.Reset();
    anim.Reset();
    trShoot.Reset();
    trCenter.Reset();
}

void Unit_tower_fireball::Search_target() {
    Behaviour_steps::Search_when_ready(*this, trCenter ? trCenter->position() : gameObject().position());
}

bool Unit_tower_fireball::IsTargetInRange() const {
    return Behaviour_steps::IsInRange(trCenter ? trCenter->position() : gameObject().position(), enemy,
                                      range());
}

void Unit_tower_fireball::Shoot() {
    // The negated comparison also rejects a NaN range, which range() <= 0 would let through.
    if (!enemy || !(range() > 0)) return;
    Behaviour_steps::Shot_step(*this, false);
    if (!enemy) return;  // dropped: the tower stays ready for the next target
    Behaviour_steps::Reset_cooldown(*this);
    Sound::Playsfx("shoot_fireball");
}

void Unit_tower_fireball::Make_bullet() {
    engine::Vec3 at = trShoot ? trShoot->position() : gameObject().position();
    // A count of 3 makes the balls 0, 1 and 2, which FanAngle turns by 0, 15 and -15 degrees.
    float count = bullet_count();
    for (int index = 0; static_cast<float>(index) < count; ++index) {
        engine::GameObject* ball = engine::Instantiate("new/bullet/8", nullptr, at, 0);
        // A failed instantiation ends the volley here; balls already made keep flying.
        if (!ball) return;
        gameObject().AddComponent<Unit_tower_fireball_bullet>().Init(*ball, index);
    }
}

// Damage is read at the moment of the tick, so a changed atk also applies to balls already thrown.
void Unit_tower_fireball::Hit(Enemy& target) {
    float critical = Behaviour_steps::Critical_rate(unit);
    Behaviour_steps::Standard_hit(&target, Behaviour_steps::Owner_id(unit), atk(), critical, "fire");
}

// Without a unit or its stat the range falls back to 0, so Shoot returns at its first test
// whatever the other fallbacks are.
float Unit_tower_fireball::cool_atk() const {
    return unit && unit->stat ? unit->stat->cool_atk() : 1000;
}
float Unit_tower_fireball::range() const {
    return unit && unit->stat ? unit->stat->range() : 0;
}
float Unit_tower_fireball::atk() const {
    return unit && unit->stat ? unit->stat->atk() : 0;
}
float Unit_tower_fireball::bullet_speed() const {
    return unit && unit->stat ? unit->stat->bullet_speed() : 0;
}
float Unit_tower_fireball::bullet_count() const {
    return unit && unit->stat ? static_cast<float>(unit->stat->bullet_count()) : 20;
}

}  // namespace qm

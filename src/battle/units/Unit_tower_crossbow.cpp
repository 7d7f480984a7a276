/*
 * Runs the crossbow tower's cycle of waiting, firing and hitting. Update advances the cooldown and
 * then calls Attack, which fires if an enemy stands in the box. The enemies found there merely
 * permit the shot: the bolt is given no target and flies along the tower's facing. Damage comes
 * later, when the bolt's trigger calls Hit with an enemy it has entered, using the stats of that
 * moment.
 */
#include "battle/units/Unit_tower_crossbow.h"

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_area.h"
#include "battle/units/Behaviour_steps.h"
#include "battle/units/Unit_tower_crossbow_bullet.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "playerdata/Sound.h"

namespace qm {

void Unit_tower_crossbow::Start() {
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    anim = Behaviour_steps::Find_animator(gameObject());
    trShoot = engine::Find(gameObject(), "sprite/pin/body/pos_shoot");
}

void Unit_tower_crossbow::Update() {
    if (!isActive || Battle::isPause) return;
    // The cooldown step comes first so that Attack sees this frame's readiness.
    Behaviour_steps::Cooldown_step(*this);
    Attack();
}

void Unit_tower_crossbow::OnDestroy() {
    unit.Reset();
    anim.Reset();
    trShoot.Reset();
}

void Unit_tower_crossbow::Attack() {
    if (!isReadyShoot) return;
    int unitId = Behaviour_steps::Owner_id(unit);
    // Leaving early keeps isReadyShoot set, so a loaded tower fires in the first update that finds
    // an enemy in the box.
    if (Behaviour_area::Enemies_in(gameObject(), "col_hit", unitId).empty()) return;
    Shoot();
    cool_attack_timer = 0;
    isReadyShoot = false;
}

void Unit_tower_crossbow::Shoot() {
    Behaviour_steps::Play_shoot(anim, true);
    Sound::Playsfx("shoot_crossbow");
    Sound::Playsfx("shoot_bow");
    Make_bullet();
}

void Unit_tower_crossbow::Make_bullet() {
    engine::Vec3 at = trShoot ? trShoot->position() : gameObject().position();
    // The bolt starts without a parent; Init moves it to the bullet layer, so it does not follow
    // the tower's transform.
    engine::GameObject* bolt = engine::Instantiate("new/bullet/29", nullptr, at);
    if (!bolt) return;
    gameObject().AddComponent<Unit_tower_crossbow_bullet>().Init(*bolt);
}

void Unit_tower_crossbow::Hit(Enemy& enemy) {
    int unitId = Behaviour_steps::Owner_id(unit);
    float critical = Behaviour_steps::Critical_rate(unit);
    Behaviour_steps::Standard_hit(&enemy, unitId, atk(), critical, "crossbow");
    Behaviour_steps::Make_fx("new/fx/fx_hit", enemy.gameObject().position(), v::default_size, 1.0);
}

float Unit_tower_crossbow::cool_atk() const {
    // Without a unit or its stats the getters fall back to fixed values; here a large cooldown
    // keeps shots rare.
    return unit && unit->stat ? unit->stat->cool_atk() : 1000;
}
float Unit_tower_crossbow::range() const {
    return unit && unit->stat ? unit->stat->range() : 0;
}
float Unit_tower_crossbow::atk() const {
    return unit && unit->stat ? unit->stat->atk() : 0;
}
float Unit_tower_crossbow::bullet_speed() const {
    return unit && unit->stat ? unit->stat->bullet_speed() : 150;
}

}  // namespace qm

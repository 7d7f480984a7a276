/*
 * Throws pairs of shurikens on a cooldown, without looking for a target. Update turns the pin,
 * then either fills the timer and the bar or calls Shoot, whose Make_bullet reads the pin's
 * current angle. Each shuriken flies on its own and calls back into Hit, so damage and critical
 * rate come from the tower's values at the moment of the hit. The getters at the end stand in
 * defaults while the unit or its stat is missing.
 */
#include "battle/units/Unit_tower_shuriken_storm.h"

#include <cmath>

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "battle/units/Unit_tower_shuriken_storm_bullet.h"
#include "engine/Scene.h"
#include "playerdata/Sound.h"
#include "sheets/json_unit.h"

namespace qm {

void Unit_tower_shuriken_storm::Start() {
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    anim = Behaviour_steps::Find_animator(gameObject());
    trShoot = engine::Find(gameObject(), "sprite/pos_shoot");
    trCenter = engine::Find(gameObject(), "pos_center");
    trPivot = engine::Find(gameObject(), "sprite/body/pin");
    trPivot_shadow = engine::Find(gameObject(), "sprite/body/pin_shadow");
}

void Unit_tower_shuriken_storm::Update() {
    if (!isActive || Battle::isPause) return;
    Rotate_pin();
    // The producers' own cooldown: the production comes in the frame that finds the timer full.
    if (cool_attack_timer < cool_atk()) {
        cool_attack_timer += Behaviour_steps::Game_dt();
        // The division never meets 0: this branch needs cool_atk() to be above a timer that starts
        // from 0.
        Behaviour_steps::Set_bar(gameObject(), cool_attack_timer / cool_atk());
    } else {
        Shoot();
    }
}

void Unit_tower_shuriken_storm::OnDestroy() {
    unit.Reset();
    anim.Reset();
    trShoot.Reset();
    trCenter.Reset();
    trPivot.Reset();
    trPivot_shadow.Reset();
}

void Unit_tower_shuriken_storm::Rotate_pin() {
    // No frame time enters here, so the throw angle depends on the frames drawn: 60 frames turn
    // the pin by 120°.
    if (trPivot) trPivot->SetLocalRotation(trPivot->localRotation() - 2);
    if (trPivot_shadow) trPivot_shadow->SetLocalRotation(trPivot_shadow->localRotation() - 2);
}

void Unit_tower_shuriken_storm::Shoot() {
    Behaviour_steps::Play_shoot(anim, true);
    Sound::Playsfx("shoot_shuriken");
    Make_bullet();
    // Set to 0 instead of reduced by the cooldown, so time beyond the cooldown is not carried into
    // the next one.
    cool_attack_timer = 0;
}

void Unit_tower_shuriken_storm::Make_bullet() {
    engine::Vec3 at = trShoot ? trShoot->position() : gameObject().position();
    float pin = trPivot ? trPivot->rotation() : gameObject().rotation();
    for (float turn : {0.0f, 180.0f}) {
        engine::GameObject* obj = engine::Instantiate("new/bullet/9", nullptr, at, 0);
        if (!obj) return;
        // The object itself is made with rotation 0; only its two pictures are turned, and the
        // flight direction is handed over separately.
        float degrees = pin + turn;
        for (const char* child : {"sprite", "shadow"})
            if (engine::GameObject* c = engine::Find(*obj, child)) c->SetRotation(degrees);
        float a = degrees * engine::kDegToRad;
        // Angle 0 is straight up, hence (-sin, cos): a pin at 90° gives (-1, 0), and its partner
        // at 270° gives (1, 0). Init must follow at once, because a shuriken without a tower
        // destroys itself in Update.
        obj->AddComponent<Unit_tower_shuriken_storm_bullet>().Init(*this, -std::sin(a), std::cos(a));
    }
}

void Unit_tower_shuriken_storm::Hit(Enemy& enemy, int hitCount) {
    float damage = atk();
    // The first hit arrives with hitCount 0 and does full damage: atk 40 gives 40, then 20 on each
    // bounce.
    if (hitCount >= 1 && hitCount <= 3) damage *= 0.5f;
    float critical = Behaviour_steps::Critical_rate(unit);
    Behaviour_steps::Standard_hit(&enemy, Behaviour_steps::Owner_id(unit), damage, critical, "fire");
}

bool Unit_tower_shuriken_storm::isTarget_fly() const {
    return unit && json_unit::isTarget_fly(unit->item_id);
}
float Unit_tower_shuriken_storm::cool_atk() const {
    // The large default keeps a unit without a stat from shooting every frame, as 0 would.
    return unit && unit->stat ? unit->stat->cool_atk() : 1000;
}
float Unit_tower_shuriken_storm::range() const {
    return unit && unit->stat ? unit->stat->range() : 0;
}
float Unit_tower_shuriken_storm::atk() const {
    return unit && unit->stat ? unit->stat->atk() : 0;
}
float Unit_tower_shuriken_storm::bullet_speed() const {
    return unit && unit->stat ? unit->stat->bullet_speed() : 100;
}
float Unit_tower_shuriken_storm::bounce_chance() const {
    return unit && unit->stat ? unit->stat->bounce_chance() : 0;
}

}  // namespace qm

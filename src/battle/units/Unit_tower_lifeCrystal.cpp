#include "battle/units/Unit_tower_lifeCrystal.h"

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "battle/units/Unit_tower_lifeCrystal_bullet.h"
#include "core/Identifier_trShoot.h"
#include "playerdata/Sound.h"
#include "engine/Scene.h"

namespace qm {

void Unit_tower_lifeCrystal::Start() {
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    anim = Behaviour_steps::Find_animator(gameObject());
    if (auto* mark = gameObject().GetComponentInChildren<Identifier_trShoot>(true))
        trShoot = mark->gameObject();
}

void Unit_tower_lifeCrystal::Update() {
    if (!isActive || Battle::isPause) return;
    // The producers' own cooldown: the production comes in the frame that finds the timer full.
    if (cool_attack_timer < cool_atk()) {
        cool_attack_timer += Behaviour_steps::Game_dt();
        Behaviour_steps::Set_bar(gameObject(), cool_attack_timer / cool_atk());
    } else {
        Make_exp();
    }
}

void Unit_tower_lifeCrystal::OnDestroy() {
    unit.Reset();
    anim.Reset();
    trShoot.Reset();
}

void Unit_tower_lifeCrystal::Make_exp() {
    Behaviour_steps::Play_shoot(anim, true);
    Make_bullet();
    cool_attack_timer = 0;
}

void Unit_tower_lifeCrystal::Make_bullet() {
    engine::Vec3 at = trShoot ? trShoot->position() : gameObject().position();
    if (engine::GameObject* orb = engine::Instantiate("new/bullet/2", nullptr, at, 0))
        gameObject().AddComponent<Unit_tower_lifeCrystal_bullet>().Init(*orb);
    Sound::Playsfx("shoot_get_exp");
}

float Unit_tower_lifeCrystal::cool_atk() const {
    return unit && unit->stat ? unit->stat->cool_atk() : 1000;
}
float Unit_tower_lifeCrystal::produce_life() const {
    return unit && unit->stat ? unit->stat->produce_life() : 0;
}

}  // namespace qm

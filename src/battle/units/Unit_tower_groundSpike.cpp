#include "battle/units/Unit_tower_groundSpike.h"

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_area.h"
#include "battle/units/Behaviour_steps.h"
#include "playerdata/Sound.h"
#include "core/v.h"

namespace qm {

void Unit_tower_groundSpike::Start() {
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    anim = Behaviour_steps::Find_animator(gameObject());
}

void Unit_tower_groundSpike::Update() {
    if (!isActive || Battle::isPause) return;
    Behaviour_steps::Cooldown_step(*this);
    Attack();
}

void Unit_tower_groundSpike::OnDestroy() {
    unit.Reset();
    anim.Reset();
}

void Unit_tower_groundSpike::Attack() {
    if (!isReadyShoot) return;
    std::vector<Enemy*> list =
        Behaviour_area::Enemies_in(gameObject(), "col_unit", Behaviour_steps::Owner_id(unit));
    if (list.empty()) return;
    Shoot(list);
    cool_attack_timer = 0;
    isReadyShoot = false;
}

void Unit_tower_groundSpike::Shoot(const std::vector<Enemy*>& enemies) {
    Behaviour_steps::Play_shoot(anim, false);
    Sound::Playsfx("shoot_groundspike");
    std::vector<engine::Ref<Enemy>> targets(enemies.begin(), enemies.end());
    for (const auto& e : targets)
        if (e) Hit(*e);
}

void Unit_tower_groundSpike::Hit(Enemy& enemy) {
    float critical = Behaviour_steps::Critical_rate(unit);
    Behaviour_steps::Standard_hit(&enemy, Behaviour_steps::Owner_id(unit), atk(), critical, "groundspike");
    Behaviour_steps::Make_fx("new/fx/fx_hit", enemy.gameObject().position(), v::default_size, 1.0);
}

float Unit_tower_groundSpike::cool_atk() const {
    return unit && unit->stat ? unit->stat->cool_atk() : 1000;
}
float Unit_tower_groundSpike::atk() const {
    return unit && unit->stat ? unit->stat->atk() : 0;
}

}  // namespace qm

#include "battle/units/Unit_tower_punch.h"

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_area.h"
#include "battle/units/Behaviour_steps.h"
#include "core/v.h"

namespace qm {

void Unit_tower_punch::Start() {
    isActive = true;
    unit = gameObject().GetComponent<Unit>();
    anim = Behaviour_steps::Find_animator(gameObject());
}

void Unit_tower_punch::Update() {
    if (!isActive || Battle::isPause) return;
    Behaviour_steps::Cooldown_step(*this);
    Attack();
}

void Unit_tower_punch::OnDestroy() {
    unit.Reset();
    anim.Reset();
}

void Unit_tower_punch::Attack() {
    if (!isReadyShoot) return;
    std::vector<Enemy*> list =
        Behaviour_area::Enemies_in(gameObject(), "col_hit", Behaviour_steps::Owner_id(unit));
    if (list.empty()) return;
    Shoot(list);
    cool_attack_timer = 0;
    isReadyShoot = false;
}

void Unit_tower_punch::Shoot(const std::vector<Enemy*>& enemies) {
    Behaviour_steps::Play_shoot(anim, false);
    std::vector<engine::Ref<Enemy>> targets(enemies.begin(), enemies.end());
    for (const auto& e : targets)
        if (e) Hit(*e);
}

void Unit_tower_punch::Hit(Enemy& enemy) {
    int unitId = Behaviour_steps::Owner_id(unit);
    if (enemy.IsBeingDestroyed() || !Behaviour_steps::isTargetable(enemy, unitId)) return;
    engine::Vec3 from = gameObject().position();
    enemy.ApplyForce(from.x, from.y);
    float critical = Behaviour_steps::Critical_rate(unit);
    Behaviour_steps::Standard_hit(&enemy, unitId, atk(), critical, "punch");
    Behaviour_steps::Make_fx("new/fx/fx_hit", enemy.gameObject().position(), v::default_size, 1.0);
}

float Unit_tower_punch::cool_atk() const {
    return unit && unit->stat ? unit->stat->cool_atk() : 1000;
}
float Unit_tower_punch::atk() const {
    return unit && unit->stat ? unit->stat->atk() : 0;
}

}  // namespace qm

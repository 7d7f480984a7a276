/*
 * Filters the trigger contacts of the seeker's range down to cloaking enemies and reports them to
 * Enemies, adding on entry and removing on exit. An entry also plays the tower's "find" look.
 * Without Enemies the look still plays, but nothing is registered.
 */
#include "battle/units/Unit_tower_seekerseye_collider_collector.h"

#include "battle/Enemies.h"
#include "battle/Enemy.h"
#include "battle/units/Unit_tower_seekerseye.h"
#include "engine/physics/Collider.h"

namespace qm {
namespace {

// The cloaking enemy whose body collider "col" this is, or null.
Enemy* CloakingEnemy(engine::Collider& c) {
    engine::GameObject& obj = c.gameObject();
    // Only the child "col" counts, so an enemy's other colliders, such as "hitbox", do not report
    // it again.
    if (obj.name() != "col" || !obj.parent()) return nullptr;
    Enemy* enemy = obj.parent()->GetComponent<Enemy>();
    return enemy && enemy->enemy_skill.isSkill_cloaking ? enemy : nullptr;
}

}  // namespace

void Unit_tower_seekerseye_collider_collector::Awake() {
    enemies = Enemies::Get();
    // Looks at the direct parent only.
    if (engine::GameObject* p = gameObject().parent()) tower = p->GetComponent<Unit_tower_seekerseye>();
}

void Unit_tower_seekerseye_collider_collector::OnTriggerEnter(engine::Collider& other) {
    Enemy* enemy = CloakingEnemy(other);
    if (!enemy) return;
    if (enemies) enemies->Add_resist_cloaking_enemy(*enemy);
    if (tower && tower->anim) tower->anim->Play("find", -1, 0);
}

void Unit_tower_seekerseye_collider_collector::OnTriggerExit(engine::Collider& other) {
    Enemy* enemy = CloakingEnemy(other);
    if (enemy && enemies) enemies->Remove_resist_cloaking_enemy(*enemy);
}

}  // namespace qm

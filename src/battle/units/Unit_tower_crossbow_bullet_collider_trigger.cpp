/*
 * Turns a bolt's trigger entries into tower hits, accepting an object named "hitbox" whose parent
 * carries an Enemy, and ignoring entries once the tower is gone.
 */
#include "battle/units/Unit_tower_crossbow_bullet_collider_trigger.h"

#include "battle/Enemy.h"
#include "battle/units/Unit_tower_crossbow.h"
#include "engine/physics/Collider.h"

namespace qm {

void Unit_tower_crossbow_bullet_collider_trigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& hit = other.gameObject();
    if (hit.name() != "hitbox" || !hit.parent() || !tower) return;
    if (Enemy* enemy = hit.parent()->GetComponent<Enemy>()) tower->Hit(*enemy);
}

}  // namespace qm

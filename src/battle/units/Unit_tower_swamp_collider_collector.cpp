/*
 * Turns raw trigger contacts into one entry and one exit per enemy for the swamp. overlap_enemies
 * is the shared record: an entry is passed on only if the enemy is not yet listed, an exit only if
 * it is.
 */
#include "battle/units/Unit_tower_swamp_collider_collector.h"

#include <algorithm>

#include "battle/Enemy.h"
#include "battle/units/Unit_tower_swamp.h"
#include "engine/physics/Collider.h"

namespace qm {
namespace {

// The enemy whose body collider "col" this is, or null.
Enemy* BodyEnemy(engine::Collider& c) {
    engine::GameObject& obj = c.gameObject();
    if (obj.name() != "col" || !obj.parent()) return nullptr;
    return obj.parent()->GetComponent<Enemy>();
}

}  // namespace

void Unit_tower_swamp_collider_collector::OnTriggerEnter(engine::Collider& other) {
    Enemy* enemy = BodyEnemy(other);
    if (!enemy) return;
    engine::Ref<Enemy> ref(*enemy);
    // A repeated entry would add a second buff while the swamp remembers just the latest, leaving
    // the first running after the exit.
    if (std::find(overlap_enemies.begin(), overlap_enemies.end(), ref) != overlap_enemies.end()) return;
    overlap_enemies.push_back(ref);
    if (swamp) swamp->Set_speed_slow(*enemy);
}

void Unit_tower_swamp_collider_collector::OnTriggerExit(engine::Collider& other) {
    Enemy* enemy = BodyEnemy(other);
    if (!enemy) return;
    engine::Ref<Enemy> ref(*enemy);
    auto it = std::find(overlap_enemies.begin(), overlap_enemies.end(), ref);
    if (it == overlap_enemies.end()) return;
    // The enemy has to leave the list, or its next entry would be ignored as a duplicate.
    overlap_enemies.erase(it);
    if (swamp) swamp->Set_speed_normal(*enemy);
}

}  // namespace qm

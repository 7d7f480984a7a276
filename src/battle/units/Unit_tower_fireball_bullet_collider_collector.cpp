/*
 * Keeps the list of enemy hitboxes in contact with the ball, which the ball's flight component
 * reads at each burn. Entering adds a collider and leaving removes it.
 */
#include "battle/units/Unit_tower_fireball_bullet_collider_collector.h"

#include <algorithm>

#include "battle/Enemy.h"
#include "engine/physics/Collider.h"

namespace qm {

void Unit_tower_fireball_bullet_collider_collector::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& obj = other.gameObject();
    if (obj.name() != "hitbox" || !obj.parent() || !obj.parent()->GetComponent<Enemy>()) return;
    engine::Ref<engine::Collider> ref(other);
    if (std::find(enemy_colliders.begin(), enemy_colliders.end(), ref) == enemy_colliders.end())
        enemy_colliders.push_back(ref);
}

void Unit_tower_fireball_bullet_collider_collector::OnTriggerExit(engine::Collider& other) {
    // No filter is needed here: removing a collider that was not added changes nothing.
    engine::Ref<engine::Collider> ref(other);
    std::erase_if(enemy_colliders, [&](const engine::Ref<engine::Collider>& c) { return c == ref; });
}

}  // namespace qm

/*
 * Deals area damage when a bolt arrives, walking the children of the enemy layout and scaling each
 * hit by its distance from the tower's current target.
 */
#include "battle/units/Unit_lifetower_hotHeart.h"

#include <algorithm>

#include "battle/Enemy.h"
#include "battle/Lifetower.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_steps.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "playerdata/Sound.h"
namespace qm {

namespace steps = Behaviour_steps;

void Unit_lifetower_hotHeart::Hit_splash() {
    Enemy* target = enemy.Get();
    if (!target) return;
    engine::GameObject* layout = v::trEnemy();
    if (!layout) return;
    const int owner = steps::Owner_id(lifetower);
    // Rolled before the loop so that one burst is critical for all its victims or for none.
    const bool critical = steps::Roll_below(steps::Critical_rate(lifetower));
    const engine::Vec2 centre = target->gameObject().position().xy();
    const float damage = atk();
    for (engine::GameObject* obj : layout->Children()) {
        const float d = engine::Vec2::Distance(centre, obj->position().xy());
        if (d > kBurstRadius) continue;
        Enemy* e = obj->GetComponent<Enemy>();
        if (!e || !steps::isTargetable(*e, owner)) continue;
        // Falls linearly with distance: 1 at the centre, 0.55 at 15 and 0.1 at 30. With 100 damage
        // an enemy at 15 takes 55, or 110 on a critical.
        const float factor = std::clamp(1.0f - 0.9f * d / kBurstRadius, 0.1f, 1.0f);
        if (critical)
            e->TakeDamage(factor * damage * 2, "critical", "fire");
        else
            e->TakeDamage(factor * damage, "normal", "fire");
    }
}

}  // namespace qm

/*
 * Sends enemies back to a spawn point. Takes tells which enemies qualify, Shoot plays the strike
 * and walks the list up to the limit, and Hit tests and moves a single enemy.
 */
#include "battle/units/Unit_tower_portal.h"

#include <optional>

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Map.h"
#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Behaviour_area.h"
#include "battle/units/Behaviour_steps.h"
#include "core/v.h"
#include "playerdata/Sound.h"

namespace qm {

bool Unit_tower_portal::Takes(const Enemy& enemy) {
    return !enemy.enemy_skill.is_resistance_portal;
}

void Unit_tower_portal::Shoot(const std::vector<Enemy*>& enemies) {
    Behaviour_steps::Play_shoot(anim, false);
    Sound::Playsfx(kShootSfx);
    // The raw pointers become Refs first, so an enemy that goes away during the loop can be
    // recognised and skipped.
    std::vector<engine::Ref<Enemy>> targets(enemies.begin(), enemies.end());
    int limit = bullet_count();
    int calls = 0;
    for (const auto& e : targets) {
        if (calls >= limit) break;
        // With a limit of 2 and three enemies, the first untargetable, only the second is
        // teleported and the third is not tried.
        ++calls;  // an enemy that fails the test still counts
        if (e) Hit(*e);
    }
}

void Unit_tower_portal::Hit(Enemy& enemy) {
    if (enemy.IsBeingDestroyed() || !Behaviour_steps::isTargetable(enemy, Behaviour_steps::Owner_id(unit)))
        return;
    // A map without spawn points has nowhere to send the enemy: it stays where it walks.
    const std::optional<engine::Vec2> spawn = Map::spawnPoint_random();
    if (!spawn) return;
    engine::GameObject& obj = enemy.gameObject();
    Behaviour_steps::Make_fx("new/fx/fx_enemy_portal_in", obj.position(), v::default_size, 2.0);
    // The order matters: the agent is paused before the jump and synced after it, and the new path
    // is requested last, when the enemy already stands at the spawn point.
    enemy.Pause_agent();
    obj.SetPosition({spawn->x, spawn->y, 0});
    // Reads the position after the move, so this effect shows at the spawn point and the earlier
    // one at the old place.
    Behaviour_steps::Make_fx("new/fx/fx_enemy_portal_out", obj.position(), v::default_size, 2.0);
    enemy.Set_syncAgent();
    enemy.NewPath();
}

int Unit_tower_portal::bullet_count() const {
    return unit && unit->stat ? unit->stat->bullet_count() : 1;
}

}  // namespace qm

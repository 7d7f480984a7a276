/*
 * Spends one from targetCount per Spawn and makes one enemy from a random candidate, leaving the
 * pacing to the base class.
 */
#include "battle/Enemy_generator_default.h"

#include <utility>

#include "battle/Enemies.h"
#include "battle/Tutorial.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "playerdata/UniqueIds.h"

namespace qm {

void Enemy_generator_default::Init(std::string_view type, std::vector<int> ids, int tCount) {
    // Tested before the fields are set, so they stay untouched without a controller; Begin's own
    // test would come too late for that.
    if (!Enemies::Get()) return;
    targetType = std::string(type);
    targetItemIds = std::move(ids);
    Begin(tCount);
}

void Enemy_generator_default::Spawn() {
    if (targetCount <= 0) {
        Stop();
    } else if (targetItemIds.empty()) {
        // A stage row without candidates makes nothing rather than a made-up enemy.
        engine::LogError("The wave has no enemy ids to spawn");
        targetCount = 0;
        Stop();
    } else {
        targetCount -= 1;
        int k = Random_spawnPoint();
        if (k < 0 || !enemies) {
            // With no spawn point or controller the rest of the count is given up, not tried
            // again.
            targetCount = 0;
            Stop();
        } else {
            // When no id is to be had, the enemy is still made, with -1 in its place.
            int uId = UniqueIds::get_newId().value_or(-1);
            int id = targetItemIds[static_cast<size_t>(
                engine::Random::Game().Range(0, static_cast<int>(targetItemIds.size())))];
            Make_enemy(*enemies, uId, id, Random_position(k), k);
        }
    }
    Tutorial::Show(110);
}

}  // namespace qm

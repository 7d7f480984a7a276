#include "battle/Enemy_generator_fixed.h"

#include "battle/Enemies.h"
#include "playerdata/Sound.h"
#include "playerdata/UniqueIds.h"
#include "sheets/json_zombie.h"

namespace qm {

namespace {
constexpr int kGroupSize = 5;
}

void Enemy_generator_fixed::Init(std::string_view type, int item_id, int tCount) {
    if (!Enemies::Get()) return;
    targetType = std::string(type);
    targetItemId = item_id;
    Sound::Playsfx("alert_special_enemy");
    Begin(tCount);
}

void Enemy_generator_fixed::Spawn() {
    if (targetItemId >= 100) Sound::Playsfx("boss_spawn");
    if (targetCount <= 0) {
        Stop();
        return;
    }
    targetCount -= 1;
    int k = Random_spawnPoint();
    if (k < 0 || !enemies) {
        targetCount = 0;
        Stop();
        return;
    }
    bool group = false;
    for (const auto& s : json_zombie::skills(targetItemId))
        if (s == "group") group = true;
    // Each member of a group takes its own runtime id: one id shared by five would be given
    // back at the first death while four enemies still carry it.
    for (int i = 0; i < (group ? kGroupSize : 1); ++i) {
        int uId = UniqueIds::get_newId().value_or(-1);
        Make_enemy(*enemies, uId, targetItemId, Random_position(k), k);
    }
}

}  // namespace qm

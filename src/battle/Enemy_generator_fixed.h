#pragma once

#include <string_view>

#include "battle/Enemy_generator.h"

namespace qm {

// The spawner of a fixed wave's group: one enemy id, each step at one random spawn point;
// an id with the "group" skill brings five per step, each with its own runtime id. Bosses
// (ids of 100 and more) sound at every step.
class Enemy_generator_fixed : public Enemy_generator {
  public:
    // type is always "enemy"; item_id the enemy; tCount the steps. Plays the special-enemy
    // alert. Nothing happens without a wave controller.
    void Init(std::string_view type, int item_id, int tCount);

    int targetItemId = -1;

  protected:
    void Spawn() override;
};

}  // namespace qm

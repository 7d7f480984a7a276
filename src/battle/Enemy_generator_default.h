#pragma once

#include <string_view>
#include <vector>

#include "battle/Enemy_generator.h"

namespace qm {

// The spawner of a wave's ordinary enemies: each step makes one enemy of a uniformly drawn
// candidate id at a random spawn point.
class Enemy_generator_default : public Enemy_generator {
  public:
    // type is always "enemy"; ids the candidates; tCount the enemies to make over 0.9 of the
    // wave period. Nothing happens without a wave controller.
    void Init(std::string_view type, std::vector<int> ids, int tCount);

    std::vector<int> targetItemIds;

  protected:
    void Spawn() override;
};

}  // namespace qm

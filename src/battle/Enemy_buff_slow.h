#pragma once

#include "battle/Enemy_buff_speed.h"

namespace qm {

// A slow on an enemy, one per swamp that holds it: buff_amount is the share of speed taken
// away (the strongest of several counts, capped when the speed is computed). The caller
// adds the component to the enemy's object first.
class Enemy_buff_slow : public Enemy_buff_speed {
  public:
    // Starts the slow for `duration` game seconds: the enemy's speed drops and the slow icon shows.
    void Init(float buff_amount, float duration);

  protected:
    void OnEnd() override;
};

}  // namespace qm

#pragma once

#include "battle/Enemy_buff_speed.h"

namespace qm {

// The speed burst of an enemy with the "shift" skill: buff_amount is the share of speed
// added. One per enemy; Enemy::Shift starts it again instead of adding another. The caller
// adds the component to the enemy's object first.
class Enemy_buff_fast final : public Enemy_buff_speed {
  public:
    // Starts (or restarts, from 0) the burst for `duration` game seconds; a removal due from
    // an earlier end is called off, so a restarted burst always runs to its own end.
    void Init(float buff_amount, float duration);

  protected:
    void OnEnd() override;
};

}  // namespace qm

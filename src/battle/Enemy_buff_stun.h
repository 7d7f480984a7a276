#pragma once

#include "battle/Enemy_buff.h"

namespace qm {

// A stun on an enemy: its agent stands still until the duration has passed. One per enemy;
// while it exists its callers only change the duration, and the clock keeps running from the
// first start. The caller adds the component to the enemy's object first.
class Enemy_buff_stun final : public Enemy_buff {
  public:
    // Starts the stun for `duration` game seconds: the agent stops and the stun icon shows.
    void Init(float duration);
    // Changes the duration only; the stun ends `duration` after its first start.
    void Set_duration(float duration);

  protected:
    void OnEnd() override;
};

}  // namespace qm

#pragma once

#include "battle/Enemy_buff.h"

namespace qm {

// The timed buffs that change an enemy's speed: `buff_amount` is the share of speed the buff
// adds or takes away, and the enemy works its speed out again whenever one starts.
class Enemy_buff_speed : public Enemy_buff {
  public:
    // Ends the buff at once; nothing when it has ended already.
    void Stop();

    float buff_amount = 0;

  protected:
    // Takes the share, starts (or restarts) the clock for `duration` game seconds and has the
    // enemy work out its speed again.
    void Begin_speed(float buff_amount_, float duration_);
};

}  // namespace qm

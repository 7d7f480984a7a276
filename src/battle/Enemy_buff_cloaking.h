#pragma once

#include "battle/Enemy_buff.h"

namespace qm {

// The cloak of an enemy with the cloaking skill after a hit: hits are ignored while it runs.
// One per enemy, added by Enemy::Set_cloaking; it removes itself as soon as it ends.
class Enemy_buff_cloaking final : public Enemy_buff {
  public:
    // Cloaks the enemy for `duration` game seconds and shows the cloak icon.
    void Init(float duration);
    // Changes the duration only; the clock keeps running from the start.
    void Set_duration(float duration);

  protected:
    void OnEnd() override;
    float RemoveDelay() const override { return 0; }
};

}  // namespace qm

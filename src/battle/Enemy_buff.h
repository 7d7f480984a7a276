#pragma once

#include "engine/Component.h"

namespace qm {

class Enemy;
class Enemy_progress_hp;

// The clock shared by the timed buffs on an enemy's object: running (isTimer) until the
// duration has passed in game time, then ended (the buff's effects undone), then removed a
// short game-time delay later. A buff added to an object without an Enemy or without its
// hit-point bar skips the missing part.
class Enemy_buff : public engine::Component {
  public:
    void Update() override;

    float duration = 0;  // game seconds
    float timer = 0;     // game seconds since the start
    bool isTimer = false;

  protected:
    // Starts (or restarts) the clock; a removal that was waiting is called off.
    void Begin(float duration_);
    // Runs the end once and schedules the removal.
    void Finish();
    virtual void OnEnd() = 0;
    // Game seconds between the end and the removal.
    virtual float RemoveDelay() const { return 0.1f; }
    Enemy* enemy() const;
    Enemy_progress_hp* bar() const;

  private:
    float removeTimer_ = -1;  // counts down to the removal; negative when none is due
};

}  // namespace qm

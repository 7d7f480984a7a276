#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// Turns taps on the battle field into selections and move orders: a press released within
// 1 s of unscaled time and less than 10 pixels from where it began, not over the interface,
// selects the unit under it (or marks an enemy, or selects the life tower) and otherwise
// sends the selected soldiers to the free cell under it. On the service host while a battle
// runs; idle while the battle is ending or no battle is being played.
namespace qm {

class Battle_touch_sensor : public engine::Component {
  public:
    static constexpr float press_limit_time = 1.0f;  // seconds, unscaled
    static constexpr float kTapSlop = 10;            // pixels
    // Sixty frames of 1/60 s add up to a hair under 1 in single precision; a press that
    // lasted the limit within this slack has lasted the limit.
    static constexpr float kFrameSumSlack = 1e-4f;

    void Update() override;
    // Handles a tap at a world point.
    void Check_touch(engine::Vec2 w);

    bool isPressed = false;
    engine::Vec2 pos_touched{};
    float press_timer = 0;
};

}  // namespace qm

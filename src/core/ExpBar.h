#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace qm {

// Eases the fill of its object's image towards 0 or towards a value, every frame in game
// time (fill += (target - fill) * clamp(2 * dt, 0, 1)), and removes itself when there.
class ExpBar : public engine::Component {
  public:
    static constexpr float kSpeed = 2;

    // Starts easing down; stops at a fill of 0.05 or less by setting 0.
    void SetToZero();
    // Starts easing up to `value` (from 0 when the value is below the current fill); stops
    // once the fill reaches the value by setting it.
    void SetToValue(float value);
    void Update() override;

    bool isDecrease = false, isIncrease = false;
    float timer = 0;
    engine::Ref<engine::ui::Image> bar;
    float targetValue = 0;
    float speed = kSpeed;
};

}  // namespace qm

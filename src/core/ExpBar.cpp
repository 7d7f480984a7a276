/*
 * Runs one fill animation at a time: SetToZero or SetToValue picks the image and direction, and
 * Update moves the fill until the end test passes, then clears both flags and destroys the
 * component.
 */
#include "core/ExpBar.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {

void ExpBar::SetToZero() {
    bar = gameObject().GetComponent<engine::ui::Image>();
    speed = kSpeed;
    isIncrease = false;
    isDecrease = true;
}

void ExpBar::SetToValue(float value) {
    bar = gameObject().GetComponent<engine::ui::Image>();
    speed = kSpeed;
    if (bar && value < bar->fillAmount()) bar->SetFillAmount(0);
    targetValue = value;
    isDecrease = false;
    isIncrease = true;
}

void ExpBar::Update() {
    if (!isDecrease && !isIncrease) return;
    if (!bar) {
        isDecrease = isIncrease = false;
        engine::Destroy(*this);
        return;
    }
    const float dt = static_cast<float>(engine::Time::deltaTime());
    const float target = isDecrease ? 0 : targetValue;
    const float fill = bar->fillAmount();
    // Each step covers a share of the remaining distance: from 1 towards 0 with dt 0.05 the share
    // is 0.1 and the fill 0.9. The clamp keeps a long frame from overshooting.
    bar->SetFillAmount(fill + (target - fill) * std::clamp(speed * dt, 0.0f, 1.0f));
    bool done = false;
    // The shrinking steps approach 0 ever more slowly, so the last 0.05 is skipped.
    if (isDecrease && bar->fillAmount() <= 0.05f) {
        bar->SetFillAmount(0);
        done = true;
    } else if (isIncrease && bar->fillAmount() >= targetValue) {
        bar->SetFillAmount(targetValue);
        done = true;
    }
    if (!done) return;
    isDecrease = isIncrease = false;
    engine::Destroy(*this);
}

}  // namespace qm

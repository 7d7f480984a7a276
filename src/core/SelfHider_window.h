#pragma once

#include "engine/Component.h"

// Hides a window once its closing animation has had its time: counts down in game time,
// then hides the panel (tool::HideLayout) and removes itself.
namespace qm {

class SelfHider_window : public engine::Component {
  public:
    void Init(float seconds);
    // Drops the pending hide without hiding.
    void HideNow();
    void Update() override;

    bool isHide = false;
    float timer = 0;

  private:
    void ForgetWave();
};

}  // namespace qm

#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace qm {

// A press-and-hold repeater: its action runs once on the press, again after 0.3 s and then
// every 0.07 s (real time) while the press is held, and stops on the release. No button type
// has an action yet, so Act only counts.
class ButtonHold : public engine::Component,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler {
  public:
    static constexpr float kFirstDelay = 0.3f;
    static constexpr float kRepeat = 0.07f;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void Update() override;

    std::string type;
    bool isHold = false;
    float timer = 0;  // real seconds to the next repeat
    int count = 0;    // actions run during the current hold

  private:
    void Act();
};

}  // namespace qm

#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace qm {

// Moves an image's fill from a start to an end value over 1.5 s of game time with a cubic
// ease-out, then sets the end value and removes itself. The battle's experience bar uses it,
// one at a time on the service host.
class FillAmount_animator : public engine::Component {
  public:
    static constexpr float kDuration = 1.5f;

    // Sets the fill to `start` at once and animates it to `end`; a running animation of this
    // component is replaced.
    void Init(engine::ui::Image& image, float start, float end);
    // Stops the animation and removes the component (at the end of the frame).
    void Stop();
    void Update() override;

  private:
    engine::Ref<engine::ui::Image> image_;
    float start_ = 0, end_ = 0, elapsed_ = 0;
    bool running_ = false;
};

}  // namespace qm

#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
}

namespace qm {

// Moves an image's fill from a start to an end value over 1.5 s, easing out, then removes
// itself. The battle's experience bar uses it.
class FillAmount_animator : public engine::Component {
  public:
    void Init(engine::ui::Image& image, float start, float end);
    // Stops the animation and removes the component at once.
    void Stop();
};

}  // namespace qm

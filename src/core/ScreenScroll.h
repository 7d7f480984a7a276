#pragma once

#include <functional>

#include "engine/Component.h"

namespace qm {

// The battle camera's one-finger drag within the map field and its glide to a point; one
// per battle on the service host.
class ScreenScroll : public engine::Component {
  public:
    // Sets the drag range from the map's field and the camera's view.
    void Init();
    // Starts a glide towards a world point, kept so that the field stays on screen.
    void FocusTo(float x, float y);
    // The same glide; onComplete runs once when it arrives.
    void FocusToBack(float x, float y, std::function<void()> onComplete);
};

}  // namespace qm

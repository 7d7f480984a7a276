#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"

namespace qm {

// Keeps the battle view clear of notches and rounded corners: on the interface root, it fits
// the world camera's viewport to the device's safe area. The settings window's set-up attaches
// it once at the start of play; nothing re-applies it when the screen changes.
class SafeAreaHandler : public engine::Component {
  public:
    // Takes its object's rectangle and sets the viewport of the world camera to the safe area,
    // each edge divided by the screen size in pixels. At once.
    void Init();
    // Sets its rectangle's anchors to the safe area divided by the screen size. At once.
    void ApplySafeArea();
    // Anchors (0, 0) and (1, top of the safe area / screen height): clear of the top notch only.
    void ApplySafeArea_forTopOnly();

    engine::Ref<engine::ui::RectTransform> rectTransform;
};

}  // namespace qm

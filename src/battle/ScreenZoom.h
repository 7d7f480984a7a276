#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::render {
class SpriteRenderer;
}

namespace qm {

// The battle camera's zoom component, added to the service host for a battle and removed by
// its tear-down. The game has no zoom gesture: at its start it records the map's field sprite
// and the camera's default size, and it offers the clamp of the camera to the field.
class ScreenZoom : public engine::Component {
  public:
    void Start() override;
    // Keeps the world camera over the field: in portrait only y is clamped to ±(field
    // half-height − size), in landscape only x to ±(field half-width − aspect × size). At once.
    void LimitCameraView();

    engine::Ref<engine::render::SpriteRenderer> spMap;  // the map's "nav/field" sprite
    float camSize_default = 0;
    float limitFactor_zoomIn = 0.5f;
    float limitFactor_zoomOut = 2;
};

}  // namespace qm

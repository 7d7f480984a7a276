#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine::render {
class Camera;
}

namespace qm {

// The interface camera's zoom between two sizes, eased, for scenes that carry it on the
// service host (no code attaches it). At its start the camera jumps to 2 below the minimum
// size, then grows towards the maximum until it has passed the minimum.
class CameraWork : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    // Zoom towards camera_size_min (in real time) or camera_size_max (in game time).
    void ZoomIn();
    void ZoomOut();
    engine::Vec2 pos_panelTop() const;
    engine::Vec2 pos_screenTop() const;
    engine::Vec2 pos_center() const { return (pos_panelTop() + pos_screenTop()) * 0.5f; }
    engine::Vec2 pos_group() const { return {}; }
    void Focus_to_group() {}

    bool isInitialized = false;
    engine::Ref<engine::render::Camera> uicam;
    engine::Ref<engine::GameObject> trPanelTop, trScreenTop, trIngame;
    bool is_zoomin = false;
    float camera_size_first = 6.5f;
    float camera_size_max = 11;
    float camera_size_min = 9.1f;
    float duration = 0.3f;
    float currentTime = 0;
    float target_size = 0;
};

}  // namespace qm

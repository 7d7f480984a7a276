/*
 * Eases the interface camera's size towards a goal, a fraction of the remaining way each frame.
 * ZoomIn and ZoomOut only set the direction, the target and a fresh clock; Update does the
 * movement and stops once the size has reached or passed the target.
 */
#include "core/CameraWork.h"

#include <algorithm>

#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"

namespace qm {
namespace {

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1, with a slow start and end.
float Smooth(float x) {
    return 3 * x * x - 2 * x * x * x;
}

}  // namespace

void CameraWork::Start() {
    engine::GameObject* cam = engine::FindActive("_cam_ui");
    uicam = cam ? cam->GetComponent<engine::render::Camera>() : nullptr;
    if (engine::GameObject* ui = v::trUI_new()) {
        trPanelTop = engine::Find(*ui, "window/panel_top/pos");
        trScreenTop = engine::Find(*ui, "blackbar_top");
    }
    trIngame = engine::FindActive("ingame");
    // With the default sizes this is 7.1. The target is 9.1 but the goal in Update is 11, so the
    // growth does not slow to a halt before the target.
    if (engine::render::Camera* c = uicam.Get()) c->SetOrthographicSize(camera_size_min - 2);
    target_size = camera_size_min;
    is_zoomin = false;
    isInitialized = true;
}

void CameraWork::Update() {
    engine::render::Camera* c = uicam.Get();
    if (!c) return;
    const float size = c->orthographicSize();
    float goal;
    if (is_zoomin && size > target_size) {
        currentTime += static_cast<float>(engine::Time::unscaledDeltaTime());
        goal = camera_size_min;
    } else if (!is_zoomin && size < target_size) {
        currentTime += static_cast<float>(engine::Time::deltaTime());
        goal = camera_size_max;
    } else {
        return;
    }
    // The factor rises to Smooth(0.1) = 0.028 over duration and stays there, so a frame covers at
    // most 2.8% of the remaining way: from 7.1 towards 11, about 0.11.
    const float k = Smooth(0.1f * Smooth(std::clamp(currentTime / duration, 0.0f, 1.0f)));
    c->SetOrthographicSize(size + (goal - size) * k);
}

void CameraWork::ZoomIn() {
    is_zoomin = true;
    target_size = camera_size_min;
    currentTime = 0;
}

void CameraWork::ZoomOut() {
    is_zoomin = false;
    target_size = camera_size_max;
    currentTime = 0;
}

engine::Vec2 CameraWork::pos_panelTop() const {
    const engine::GameObject* o = trPanelTop.Get();
    return o ? o->position().xy() : engine::Vec2{};
}

engine::Vec2 CameraWork::pos_screenTop() const {
    const engine::GameObject* o = trScreenTop.Get();
    return o ? o->position().xy() : engine::Vec2{};
}

}  // namespace qm

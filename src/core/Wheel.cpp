/*
 * Start resolves the wheel children, keeping those already set, and records the starting position;
 * from then on Update turns them by the distance covered since the previous frame.
 */
#include "core/Wheel.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace qm {

void Wheel::Start() {
    auto wheel = [this](const std::string& path) -> engine::GameObject* {
        return path.empty() ? nullptr : engine::Get(gameObject(), path);
    };
    if (!trWheel_right) trWheel_right = wheel(path_right);
    if (!trWheel_mid) trWheel_mid = wheel(path_mid);
    if (!trWheel_left) trWheel_left = wheel(path_left);
    previous_pos = gameObject().position().xy();
    isRotate = true;
}

void Wheel::Update() {
    if (!isRotate) return;
    const engine::Vec2 now = gameObject().position().xy();
    const float dx = now.x - previous_pos.x, dy = now.y - previous_pos.y;
    // Compares squares: moves under 0.00001 units turn nothing, and they do not add up, because
    // previous_pos advances anyway. A move of 0.1 units gives a step of -10 degrees.
    if (dx * dx + dy * dy >= 1e-10f) {
        step = -kDegreesPerUnit * std::sqrt(dx * dx + dy * dy);
        for (auto* w : {&trWheel_right, &trWheel_mid, &trWheel_left})
            if (*w) (*w)->SetLocalRotation((*w)->localRotation() + step);
    }
    previous_pos = now;
}

void Wheel::OnDestroy() {
    isRotate = false;
}

}  // namespace qm

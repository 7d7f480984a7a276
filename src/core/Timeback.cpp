/*
 * Accumulates frame time after being armed and, on reaching the duration, runs the stored action
 * and destroys the component. The free function adds a fresh component per call, so several delays
 * can run side by side on one host.
 */
#include "core/Timeback.h"

#include "core/v.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {

void Timeback::Set(float seconds, bool realtime, std::function<void()> action) {
    onTimeout = std::move(action);
    isRealtime = realtime;
    duration = seconds;
    timer = 0;
    isTimer = true;
}

void Timeback::Timeout() {
    isTimer = false;
    // The action runs from a local, so calling Set inside it cannot destroy the function being
    // executed.
    auto action = std::move(onTimeout);
    onTimeout = nullptr;
    // An action that throws leaves the component attached but disarmed (it never fires again).
    if (action) action();
    engine::Destroy(*this);
}

void Timeback::Update() {
    if (!isTimer) return;
    timer += static_cast<float>(isRealtime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
    if (timer >= duration) Timeout();
}

}  // namespace qm

namespace qm::tool {
qm::Timeback* Timeback(float seconds, bool isRealtime, std::function<void()> action) {
    engine::GameObject* host = v::trSystem();
    if (!host) return nullptr;
    auto& t = host->AddComponent<qm::Timeback>();
    t.Set(seconds, isRealtime, std::move(action));
    return &t;
}
}  // namespace qm::tool

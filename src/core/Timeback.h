#pragma once

#include <functional>

#include "engine/Component.h"

// The game's one-shot delayed action: counts real or game time every frame from its
// arming and, once the duration has passed, runs its action once and removes itself.
// tool::Timeback puts one on the service host.
namespace qm {

class Timeback : public engine::Component {
  public:
    // Arms the delay: `seconds` of real time when `isRealtime`, of game time otherwise.
    void Set(float seconds, bool realtime, std::function<void()> action);
    void SetLive(float seconds, bool realtime, std::function<void()> action) {
        Set(seconds, realtime, std::move(action));
    }
    // Fires now: disarms, runs the action, removes the component.
    void Timeout();
    void Update() override;

    float duration = 0;
    bool isRealtime = false;
    std::function<void()> onTimeout;
    bool isTimer = false;
    float timer = 0;
};

}  // namespace qm

namespace qm::tool {
// Attaches a new Timeback to the service host ("_system") and arms it; answers it (null
// without a service host).
qm::Timeback* Timeback(float seconds, bool isRealtime, std::function<void()> action);
}  // namespace qm::tool

#pragma once

#include <string>

#include "engine/Component.h"

namespace qm {

// A ticking component of older assets: Init stores a target name and a tick of 0.5 s, and
// its count wraps every tick (game time) without calling anything; End removes it.
class Callbacker : public engine::Component {
  public:
    static constexpr float kTick = 0.5f;

    void Init(std::string targetName);
    // Removes the component (at the end of the frame).
    void End();
    void Update() override;

    std::string target;
    float tick = kTick;
    float timer = 0;
    bool isTicking = false;
};

}  // namespace qm

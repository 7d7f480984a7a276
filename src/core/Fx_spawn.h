#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace qm {

// The green glow of a unit that has just appeared, on the spawn effect: Init takes the unit's
// sprite renderers (active or not, but not those of objects whose name holds "shadow" or
// "pos"), tints them (1, g, 1, 1) with g falling from 10 by 0.3 per frame to 1, and after 2 s
// of game time restores white on those still present and removes the effect object.
class Fx_spawn : public engine::Component {
  public:
    static constexpr float kDuration = 2;

    // Starts the glow on `unit` (and runs the effect's own drawing-order start).
    void Init(engine::GameObject& unit);
    void Update() override;

    bool isPlay = false;
    float timer = 0;  // seconds left
    float g = 10;
    engine::Color dc{1, 10, 1, 1};
    std::vector<engine::Ref<engine::render::SpriteRenderer>> sps;
};

}  // namespace qm

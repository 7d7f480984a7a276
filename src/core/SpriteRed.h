#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace qm {

// The hit flash the battle adds to an enemy's sprite object at every hit: on its start it
// takes the sprite renderers of its object and active children, turns them over-bright red
// (10, 0, 0, 1) in its first frame and back to white in its second, then removes itself.
// Several may run on one object; each restores white on its own second frame.
class SpriteRed : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    bool isUsed = false;     // the red frame has been drawn
    bool isChanged = false;  // white again
    std::vector<engine::Ref<engine::render::SpriteRenderer>> srs;

  private:
    void Tint(engine::Color c);
};

}  // namespace qm

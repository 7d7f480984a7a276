#pragma once

#include <cstdint>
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

// The same flash for an object that is hit again and again (an enemy's sprite), kept on the
// object instead of one SpriteRed made and destroyed per hit. Each Flash() acts as a SpriteRed
// added at that moment: from the next frame on it takes the sprite renderers of the object and
// its active children as they stand at that frame's start, turns them red in that frame and
// white in the one after; flashes run in the order they were asked for, as the components
// would in their creation order. Only these flashes may tint the object's renderers. The
// renderers are listed once and the list is kept until Settle(): the owner calls it before it
// changes which children are active or which renderers they have. The component is disabled
// while no flash runs, so an object that is not being hit costs no update.
class SpriteRed_kept final : public engine::Component {
  public:
    // A new flash, as AddComponent<SpriteRed>() now.
    void Flash();
    // To be called before code changes which children of the object are active or which
    // renderers they have: flashes asked for in earlier frames take their renderers now, as their
    // SpriteRed did at this frame's start, and later flashes list the renderers anew.
    void Settle();

    void Update() override;

  private:
    using Renderers = std::vector<engine::Ref<engine::render::SpriteRenderer>>;
    struct Pending {
        uint64_t frame = 0;    // when it was asked for
        bool started = false;  // its renderers are taken
        bool isUsed = false;   // the red frame has been drawn
        Renderers srs;
    };
    void StartDue();
    std::vector<Pending> flashes_;  // in the order they were asked for
    std::vector<Renderers> spare_;  // lists of finished flashes, kept for their storage
    Renderers listed_;              // the renderers as the flashes take them
    bool isListed_ = false;         // listed_ holds since the last Settle
};

}  // namespace qm

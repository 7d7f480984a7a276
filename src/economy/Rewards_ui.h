#pragma once

#include "core/Value.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Task.h"

namespace qm {

// The reward window's tile sequence, on the service host while the window is open: from the
// frame after it is added it takes the granted records off Rewards::que_forUI and shows one
// tile every 0.1 s of game time, each with its name, icon, amount and grade frame. Gems make
// no tile of their own: they are summed and shown last, one tile per resource id. The
// sequence ends when the queue is empty and stops for good when the component is destroyed
// (Rewards::Press_close).
class Rewards_ui : public engine::Component {
  public:
    // Seconds of game time between two tiles.
    static constexpr double kTileSeconds = 0.1;

    // True from the start of the sequence until the component is destroyed.
    bool isShow = false;

    void Start() override;
    void OnDestroy() override;

    // Fills a tile from a reward record: name, icon, amount (resources above 1) and grade
    // frame (items); a record of another item_type leaves the template's look.
    static void SetTile(engine::GameObject& tile, const Dict& record);

  private:
    engine::Task<void> Sequence();
};

}  // namespace qm

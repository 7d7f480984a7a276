#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class NavMeshObstacle;
}

namespace qm {

class Unit_overlap_checker;

// The floating copy of a unit lifted from the deck: it hangs over the snapped pointer
// position with its range drawn and its footprint tinted, and on release it becomes a
// placed unit (paying its price) or is cancelled (over the cancel area or on a blocked
// footprint). Added by Battle_deck_item::Floating to the copy under "layout/grabbedItem".
class Battle_deck_item_grabbed : public engine::Component {
  public:
    // World units the copy is drawn above the snapped pointer position.
    static constexpr float offset_hand = 20;
    // World units of one placement cell.
    static constexpr float kGrid = 10;

    // Takes the unit id, switches off what must not act while floating (body collider,
    // occupancy marker, navigation obstacles), draws the range and adds the footprint test.
    void Init(int id);
    // The release: places the unit when the footprint is free and the price is paid,
    // cancels otherwise; nothing once the battle is ending.
    void Place();
    // Ends the lift without placing: the copy is destroyed (end of the frame), spawning and
    // the enemies resume. No points were taken.
    void CancelPlace();
    // Each coordinate to the nearest multiple of 10, halves to the even multiple (the
    // quotient is taken in single precision).
    static engine::Vec2 SnapPosistion(float x, float y);

    void Update() override;
    void OnDestroy() override;

    int item_id = -1;
    bool isGrabbed = false;
    engine::Ref<Unit_overlap_checker> navChecker;
    std::vector<engine::Ref<engine::NavMeshObstacle>> obstacles;
    float range = 0;

    // The payment's answer, run inside the payment: the copy turns into a placed unit (its
    // floating components go at the end of the frame), or the lift ends as a cancel.
    void Placed(bool paid);

  private:
    void DrawRange();
};

}  // namespace qm

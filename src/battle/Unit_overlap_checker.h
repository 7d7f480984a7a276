#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The footprint test of a floating unit: each sensor (a direct child of "col_obstacle") is
// free when a placement "cell" of the map lies under it and no occupied cell of a placed
// unit ("col_unit"), "notWalkable" or "notInstall" collider does. It tints the footprint
// ("overrap") red when any sensor is blocked and green when all are free.
namespace qm {

class Unit_overlap_checker : public engine::Component {
  public:
    // Gathers the sensors once.
    void Start() override;
    // One answer per sensor in child order, true when free; refreshes the tint.
    std::vector<bool> IsWalkables();
    // Shows the tint in the colour of the answer, hidden while over the cancel area.
    void Set_sprites_overlaped(bool anyBlocked);
    // Whether a point of the world is free for a footprint sensor.
    static bool IsFreeSpot(engine::Vec2 worldPoint);

    std::vector<engine::Ref<engine::GameObject>> trSensors;
    unsigned layerMask = 0;

  private:
    void CollectSensors();
    bool collected_ = false;
};

}  // namespace qm

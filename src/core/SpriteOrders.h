#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/SortingGroup.h"

namespace qm {

// Keeps the drawing order of a battle object by its height on screen, so lower objects cover
// higher ones: order = 1000 - 1000 * clamp((y + 250) / 500, 0, 1), whole part, from the world
// y of the parent's "pos_center" (or of the object). Set once on start; every frame of a
// battle again unless fixed (a placed unit other than id 26 is fixed); the dragged unit
// "grabbedItem" always draws at 2100.
class SpriteOrders : public engine::Component {
  public:
    static constexpr int kGrabbedOrder = 2100;

    void Start() override;
    void Update() override;
    // Sets the order from the current height of trCenter, at once.
    void SetOrder();
    // The order of a world height.
    static int OrderOf(float y);

    engine::Ref<engine::render::SortingGroup> sortingGroup;
    float orderValue = 0;
    engine::Ref<engine::GameObject> trCenter;
    bool isFixed = false;
};

}  // namespace qm

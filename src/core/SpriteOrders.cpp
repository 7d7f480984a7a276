/*
 * Start picks the reference object, decides whether the order is fixed and sets it once; Update
 * then repeats SetOrder or applies the grabbed order. SetOrder does nothing until Start has found
 * its two references.
 */
#include "core/SpriteOrders.h"

#include <algorithm>

#include "core/Hooks.h"
#include "core/states.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace qm {

int SpriteOrders::OrderOf(float y) {
    // y = 0 gives 500 and y = 125 gives 250; from -250 down it stays at 1000, from 250 up at 0.
    return static_cast<int>(1000 - 1000 * std::clamp((y + 250) / 500, 0.0f, 1.0f));
}

void SpriteOrders::Start() {
    engine::GameObject* parent = gameObject().parent();
    isFixed = parent && core_hooks::fixedSpriteOrder(*parent);
    sortingGroup = gameObject().GetComponentInChildren<engine::render::SortingGroup>(true);
    orderValue = 0;
    engine::GameObject* center = parent ? engine::Find(*parent, "pos_center") : nullptr;
    trCenter = center ? center : &gameObject();
    SetOrder();
}

void SpriteOrders::SetOrder() {
    if (!trCenter || !sortingGroup) return;
    orderValue = trCenter->position().y;
    sortingGroup->SetSortingOrder(OrderOf(orderValue));
}

void SpriteOrders::Update() {
    if (!states::isIngamePlay) return;
    // Tested before isFixed, so a fixed unit is raised as well while it is dragged.
    if (gameObject().name() == "grabbedItem") {
        if (sortingGroup) sortingGroup->SetSortingOrder(kGrabbedOrder);
        return;
    }
    if (!isFixed) SetOrder();
}

}  // namespace qm

/*
 * Init looks up the child and the two bounds, then a routine repeats the height test. Only the
 * child is switched, never the item itself, so the test can show it again later.
 */
#include "core/ScrollItem_hider.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace qm {

void ScrollItem_hider::Init() {
    objLayout = engine::Find(gameObject(), "layout");
    engine::GameObject* up = gameObject().parent();
    // One parent is already taken, so two more steps reach the third level; a shorter chain ends
    // in null.
    for (int i = 1; up && i < 3; ++i) up = up->parent();
    if (up) {
        trTop_ = engine::Find(*up, "pos_top");
        trBottom_ = engine::Find(*up, "pos_bottom");
    }
    // A second Init refreshes the references but must not start a second routine.
    if (isCheckPos) return;
    isCheckPos = true;
    StartRoutine(Check());
}

void ScrollItem_hider::Test() {
    if (trTop_) pos_top = trTop_->position().xy();
    if (trBottom_) pos_bottom = trBottom_->position().xy();
    if (!objLayout || !trTop_ || !trBottom_) return;
    const float y = gameObject().position().y;
    const bool inside = y >= pos_bottom.y && y <= pos_top.y;
    if (objLayout->activeSelf() != inside) objLayout->SetActive(inside);
}

engine::Task<void> ScrollItem_hider::Check() {
    while (true) {
        Test();
        co_await engine::wait_game(kPeriod);
    }
}

}  // namespace qm

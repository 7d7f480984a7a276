/*
 * Start reads the limits once and arms the check, and Update then compares x with them. If the
 * child or a limit object is missing, isCheck stays false and the item is left as it is.
 */
#include "core/SelfScrollItemHider.h"

#include "core/v.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace qm {

void SelfScrollItemHider::Start() {
    trLayout = engine::Find(gameObject(), "layout");
    engine::GameObject* ui = v::trUI();
    engine::GameObject* left = ui ? engine::Get(*ui, "pos/left") : nullptr;
    engine::GameObject* right = ui ? engine::Get(*ui, "pos/right") : nullptr;
    if (!trLayout || !left || !right) return;
    // With left at -5 and right at 5, the item shows between -6 and 6.
    limitLeft = left->position().x - 1;
    limitRight = right->position().x + 1;
    // Taken from the child's real state, so the first Update switches it only if needed.
    isShow = trLayout->activeSelf();
    isCheck = true;
}

void SelfScrollItemHider::Update() {
    if (!isCheck || !trLayout) return;
    const float x = gameObject().position().x;
    const bool show = x > limitLeft && x < limitRight;
    if (show == isShow) return;
    isShow = show;
    trLayout->SetActive(show);
}

}  // namespace qm

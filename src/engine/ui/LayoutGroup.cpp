/*
 * Shared groundwork for layout groups: it registers them with CanvasSystem while enabled, collects
 * the children to arrange and turns offsets from the top left into anchored positions. Totals
 * stored through SetTotals come back out of LayoutInput, which lets a parent group read this one
 * like any other element.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LayoutGroup::OnEnable() {
    CanvasSystem::RegisterLayout(*this);
}
void LayoutGroup::OnDisable() {
    CanvasSystem::UnregisterLayout(*this);
}

LayoutSizes LayoutGroup::LayoutInput(int axis) {
    return {totalMin_[axis], totalPreferred_[axis], totalFlexible_[axis], 0};
}

void LayoutGroup::CollectChildren() {
    children_.clear();
    const GameObject& o = gameObject();
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject& c = o.child(i);
        if (!c.activeSelf() || c.IsBeingDestroyed()) continue;
        auto* rt = c.GetComponent<RectTransform>();
        if (!rt) continue;
        auto* le = c.GetComponent<LayoutElement>();
        // A disabled LayoutElement does not take its child out of the layout.
        if (le && le->enabled() && le->ignoreLayout()) continue;
        children_.push_back(rt);
    }
}

float LayoutGroup::Size(int axis) const {
    render::Rect r = RectTransform::LocalRectOf(gameObject());
    return axis == 0 ? r.width : r.height;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Relies on the anchors being numbered row by row, three to a row: value 5 gives 1 across
    // (right) and 0.5 down (middle).
    int a = static_cast<int>(alignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    // With width 200, padding 10 on both sides and 100 required, the surplus is 80, so centred
    // children start at 50.
    float surplus = Size(axis) - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    child.SetAnchors({0, 1}, {0, 1});
    Vec2 sd = child.sizeDelta();
    if (axis == 0)
        sd.x = size;
    else
        sd.y = size;
    child.SetSizeDelta(sd);
    // Runs after the size is set, because the position is worked out from sizeDelta.
    SetChildAlongAxis(child, axis, pos);
}

// Local y points up, hence the negation: pos 20, height 40 and pivot 0.5 give y = -40.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
    child.SetAnchors({0, 1}, {0, 1});
    Vec2 ap = child.anchoredPosition();
    Vec2 sd = child.sizeDelta(), pv = child.pivot();
    if (axis == 0)
        ap.x = pos + sd.x * pv.x;
    else
        ap.y = -pos - sd.y * (1 - pv.y);
    child.SetAnchoredPosition(ap);
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

}  // namespace engine::ui

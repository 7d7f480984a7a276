/*
 * Stacks children along one axis and aligns them across the other, with vertical_ choosing which
 * is which. Measuring sums sizes along the stack and takes the largest across it; layout then
 * shares out the real size using those stored totals. Each axis must therefore be measured before
 * it is laid out, and the horizontal measure comes first because it collects the children.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so shrinking cannot affect it.
    if (!control_[axis]) {
        min = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child.gameObject(), axis);
        preferred = LayoutUtility::GetPreferredSize(child.gameObject(), axis);
        flexible = LayoutUtility::GetFlexibleSize(child.gameObject(), axis);
    }
    // Expansion gives every child a weight of at least 1, even one that asks for no extra space.
    if (expand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    if (axis == 0) CollectChildren();
    float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    // True on the axis across the stack: for a vertical group that is axis 0, for a horizontal one
    // axis 1.
    bool alongOther = vertical_ ^ (axis == 1);
    for (RectTransform* c : children_) {
        float mn, pr, fl;
        ChildSizes(*c, axis, mn, pr, fl);
        if (alongOther) {
            totalMin = std::max(mn + pad, totalMin);
            totalPreferred = std::max(pr + pad, totalPreferred);
            totalFlexible = std::max(fl, totalFlexible);
        } else {
            totalMin += mn + spacing_;
            totalPreferred += pr + spacing_;
            totalFlexible += fl;
        }
    }
    // The loop adds a gap after each child, so the last is removed: three children of 50 with
    // spacing 10 make 180 - 10 = 170. An empty group added none.
    if (!alongOther && !children_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetTotals(axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    float size = Size(axis);
    bool alongOther = vertical_ ^ (axis == 1);
    if (alongOther) {
        float inner = size - (axis == 0 ? padding_.horizontal() : padding_.vertical());
        for (RectTransform* c : children_) {
            float mn, pr, fl;
            ChildSizes(*c, axis, mn, pr, fl);
            // A flexible child fills the inner space, others stop at their preferred size, and the
            // minimum wins over both: inner 200, preferred 300 and minimum 250 give 250.
            float required = std::max(mn, std::min(inner, fl > 0 ? size : pr));
            float start = StartOffset(axis, required);
            if (control_[axis]) {
                SetChildAlongAxis(*c, axis, start, required);
            } else {
                float own = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
                // The child keeps its own size and is aligned within the slot computed for it.
                SetChildAlongAxis(*c, axis, start + (required - own) * AlignmentOnAxis(axis));
            }
        }
        return;
    }
    float pos = axis == 0 ? padding_.left : padding_.top;
    float itemFlexibleMultiplier = 0;
    float surplus = size - totalPreferred_[axis];
    // Spare space either shifts the whole stack by alignment, when nobody is flexible, or is split
    // by weight: 100 spare over a total weight of 2 gives 50 per unit.
    if (surplus > 0) {
        if (totalFlexible_[axis] == 0)
            pos = StartOffset(
                axis, totalPreferred_[axis] - (axis == 0 ? padding_.horizontal() : padding_.vertical()));
        else if (totalFlexible_[axis] > 0)
            itemFlexibleMultiplier = surplus / totalFlexible_[axis];
    }
    // Below the preferred total, all children shrink by the same fraction towards their minimum:
    // totals of 100 and 200 in a size of 150 give 0.5. Equal totals skip the division by zero.
    float minMaxLerp = 0;
    if (totalMin_[axis] != totalPreferred_[axis])
        minMaxLerp =
            std::clamp((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]), 0.0f, 1.0f);
    for (RectTransform* c : children_) {
        float mn, pr, fl;
        ChildSizes(*c, axis, mn, pr, fl);
        float childSize = mn + (pr - mn) * minMaxLerp + fl * itemFlexibleMultiplier;
        if (control_[axis]) {
            SetChildAlongAxis(*c, axis, pos, childSize);
        } else {
            float own = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
            SetChildAlongAxis(*c, axis, pos + (childSize - own) * AlignmentOnAxis(axis));
        }
        // Advances by the slot, not the child's own size, so uncontrolled children keep the
        // computed spacing.
        pos += childSize + spacing_;
    }
}

}  // namespace engine::ui

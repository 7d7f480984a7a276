#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/LayoutElementSource.h"

// Base of the layout groups: it places (and may size) the active children of its object
// that have a RectTransform and no LayoutElement with ignoreLayout, inside its rectangle
// less the padding. Children are given top-left anchors. Layout runs in the canvas update,
// once per frame: sizes are gathered from the deepest groups up, then set from the top down,
// widths first and heights after.
namespace engine::ui {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement {
  public:
    using Alignment = render::TextAnchor;

    const Padding& padding() const { return padding_; }
    void SetPadding(Padding p) { padding_ = p; }
    Alignment childAlignment() const { return alignment_; }
    void SetChildAlignment(Alignment a) { alignment_ = a; }

    // Gathers this group's sizes from its children (children's groups already done).
    virtual void CalculateLayoutInput(int axis) = 0;
    // Places the children along one axis.
    virtual void SetLayout(int axis) = 0;
    LayoutSizes LayoutInput(int axis) override;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // The children the group lays out, in order (refreshed by CollectChildren).
    void CollectChildren();
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;
    void SetTotals(int axis, float min, float preferred, float flexible);
    float Size(int axis) const;

    Padding padding_;
    Alignment alignment_ = Alignment::UpperLeft;
    std::vector<RectTransform*> children_;
    float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

}  // namespace engine::ui

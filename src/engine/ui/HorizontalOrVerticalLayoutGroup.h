#pragma once

#include "engine/ui/LayoutGroup.h"

// Children in a row (horizontal) or a column (vertical), `spacing` apart. Along the main
// axis each child gets its preferred size, shared out further to flexible children when
// there is room (or squeezed towards its minimum when there is not) if the group controls
// that size; otherwise its own size is kept. Across, a controlled child fills the group
// (within its minimum and preferred sizes, or fully when it is flexible or force-expanded);
// an uncontrolled one is aligned by childAlignment.
namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    bool childControlWidth() const { return control_[0]; }
    bool childControlHeight() const { return control_[1]; }
    void SetChildControlWidth(bool on) { control_[0] = on; }
    void SetChildControlHeight(bool on) { control_[1] = on; }
    bool childForceExpandWidth() const { return expand_[0]; }
    bool childForceExpandHeight() const { return expand_[1]; }
    void SetChildForceExpandWidth(bool on) { expand_[0] = on; }
    void SetChildForceExpandHeight(bool on) { expand_[1] = on; }
    bool isVertical() const { return vertical_; }

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

  private:
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;

    bool vertical_;
    float spacing_ = 0;
    bool control_[2] = {true, true};
    bool expand_[2] = {true, true};
};

// A column of children, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// A row of children, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace engine::ui

#pragma once

#include "engine/Component.h"
#include "engine/ui/LayoutElementSource.h"

// Overrides the sizes a layout group reads from an object (minimum, preferred, flexible per
// axis; a value below 0 is unset), or takes the object out of its parent's layout entirely.
namespace engine::ui {

class LayoutElement : public Component, public ILayoutElement {
  public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool on) { ignoreLayout_ = on; }
    float minWidth() const { return min_[0]; }
    float minHeight() const { return min_[1]; }
    float preferredWidth() const { return preferred_[0]; }
    float preferredHeight() const { return preferred_[1]; }
    float flexibleWidth() const { return flexible_[0]; }
    float flexibleHeight() const { return flexible_[1]; }
    void SetMinWidth(float v) { min_[0] = v; }
    void SetMinHeight(float v) { min_[1] = v; }
    void SetPreferredWidth(float v) { preferred_[0] = v; }
    void SetPreferredHeight(float v) { preferred_[1] = v; }
    void SetFlexibleWidth(float v) { flexible_[0] = v; }
    void SetFlexibleHeight(float v) { flexible_[1] = v; }

    LayoutSizes LayoutInput(int axis) override { return {min_[axis], preferred_[axis], flexible_[axis], 1}; }

  private:
    bool ignoreLayout_ = false;
    float min_[2] = {-1, -1}, preferred_[2] = {-1, -1}, flexible_[2] = {-1, -1};
};

}  // namespace engine::ui

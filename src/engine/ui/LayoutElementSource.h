#pragma once

// Components that tell layout groups how big they want to be, per axis (0 width, 1 height).
// A value below 0 means "no opinion". Among the components of one object the highest
// priority with an opinion wins, and among equal priorities the largest value.
namespace engine::ui {

struct LayoutSizes {
    float min = -1, preferred = -1, flexible = -1;
    int priority = 0;
};

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    virtual LayoutSizes LayoutInput(int axis) = 0;
};

}  // namespace engine::ui

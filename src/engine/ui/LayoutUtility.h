#pragma once

// The sizes layout groups and size fitters read from an object: the winner among its
// enabled ILayoutElement components (see LayoutElementSource.h); minimum defaults to 0,
// preferred to the minimum (and is never below it), flexible to 0.
namespace engine {
class GameObject;
}

namespace engine::ui {

class LayoutUtility {
  public:
    static float GetMinSize(GameObject& obj, int axis);
    static float GetPreferredSize(GameObject& obj, int axis);
    static float GetFlexibleSize(GameObject& obj, int axis);
};

}  // namespace engine::ui

#pragma once

#include <vector>

#include "engine/Component.h"

// The root of an interface tree drawn over the whole screen after the world. Its object's
// rectangle is the screen in interface units (screen size / scale, see CanvasScaler), its
// world position the screen centre and its scale the scale factor, so world coordinates of
// everything below are screen pixels (origin bottom-left). Canvases draw in ascending
// sorting order (ties in scene order); a canvas below another canvas is part of it.
namespace engine::ui {

class Canvas : public Component {
  public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Screen pixels per interface unit, as of the last canvas update.
    float scaleFactor() const { return scaleFactor_; }

    // Sizes and places the root rectangle for the current screen; the canvas update calls it.
    void Apply();

    // Enabled root canvases on active objects, in drawing order.
    static std::vector<Canvas*> Roots();
    // The root canvas above an object (null outside any canvas).
    static Canvas* RootOf(const GameObject& obj);

    void OnEnable() override;
    void OnDisable() override;

  private:
    int sortingOrder_ = 0;
    float scaleFactor_ = 1;
};

}  // namespace engine::ui

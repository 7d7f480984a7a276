#pragma once

#include <optional>

#include "engine/render/Rect.h"

// The size of the picture in pixels and the safe area (the part not covered by notches or
// rounded corners), as the renderer and the interface see them. The renderer sets the size
// (the window's drawable size, or the off-screen surface's); the safe area is the whole
// screen unless a test or the device layer sets one.
namespace engine::render {

class Screen {
  public:
    static int width();
    static int height();
    // In pixels from the bottom-left corner.
    static Rect safeArea();
    static void SetSize(int width, int height);
    static void SetSafeArea(std::optional<Rect> area);
};

}  // namespace engine::render

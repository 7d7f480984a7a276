#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

// Walks the canvases once per frame: places the root rectangles for the screen, takes over
// direct moves and re-parenting of interface objects, runs the layout groups and size
// fitters, and then (when a frame is drawn) draws every active graphic in order: canvases
// by sorting order, each tree depth first, parents before children. Canvas groups multiply
// their alpha into everything below, masks clip it. Pointer hits (Raycast) follow the same
// order, so the last graphic drawn under the pointer is the one on top.
namespace engine {
class GameObject;
}
namespace engine::render {
class Painter;
}

namespace engine::ui {

class LayoutGroup;
class ContentSizeFitter;

class CanvasSystem {
  public:
    // Places, refreshes and lays out every active canvas now (once per frame from the
    // runtime's Render phase, and before drawing).
    static void UpdateLayout();
    // Draws every active canvas over what the painter holds.
    static void Draw(render::Painter& painter, double realTime);
    // The raycast targets under a screen point, topmost first.
    static std::vector<GameObject*> Raycast(Vec2 screen);
    // The frame number of the last UpdateLayout.
    static uint64_t lastLayoutFrame();
    // Forgets the last layout frame (a new run counts frames from 0 again).
    static void ResetFrameCount();

    // Layout controllers join while enabled.
    static void RegisterLayout(LayoutGroup& g);
    static void UnregisterLayout(LayoutGroup& g);
    static void RegisterFitter(ContentSizeFitter& f);
    static void UnregisterFitter(ContentSizeFitter& f);
};

}  // namespace engine::ui

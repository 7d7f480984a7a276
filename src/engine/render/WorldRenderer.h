#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Rect.h"

// Base of what a camera draws in the world (sprites, lines, particles): a sorting order;
// lower orders draw first, then farther objects (larger z), then older ones. Renderers below
// a SortingGroup sort as one block at the group's order. Enabled renderers on active
// objects are drawn; the object's layer must be in the camera's culling mask.
namespace engine::render {

class Painter;

// One camera's mapping from world units to screen pixels.
struct CameraView {
    Rect pixelRect;
    Vec2 center;
    float halfWidth = 1, halfHeight = 1;
    Vec2 ToScreen(Vec2 w) const {
        return {pixelRect.x + (0.5f + (w.x - center.x) / (2 * halfWidth)) * pixelRect.width,
                pixelRect.y + (0.5f + (w.y - center.y) / (2 * halfHeight)) * pixelRect.height};
    }
    float pixelsPerUnit() const { return halfHeight > 0 ? pixelRect.height / (2 * halfHeight) : 1; }
};

class WorldRenderer : public Component {
  public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    virtual void DrawWorld(Painter& painter, const CameraView& view) = 0;

    // Enabled renderers on active objects, in no particular order.
    static std::vector<WorldRenderer*> All();

    void OnEnable() override;
    void OnDisable() override;

  protected:
    int sortingOrder_ = 0;

  private:
    friend class Renderer;
    size_t registrySlot_ = 0;  // place among the enabled renderers
    // Where the renderer put this one in the world's drawing order, in the frame it stamped.
    size_t drawPlace_ = 0;
    uint64_t drawStamp_ = 0;
};

}  // namespace engine::render

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

// A polyline through its points, in world space or in its object's local space, optionally
// closed into a loop, with a width and a colour blended from start to end along its length.
// A material sprite, when set, is stretched along the line; otherwise it is plain colour.
namespace engine::render {

class LineRenderer : public WorldRenderer {
  public:
    const std::vector<Vec3>& positions() const { return positions_; }
    void SetPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n) { positions_.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    Vec3 GetPosition(int i) const { return positions_.at(static_cast<size_t>(i)); }
    void SetPosition(int i, Vec3 p) { positions_.at(static_cast<size_t>(i)) = p; }
    bool useWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool on) { worldSpace_ = on; }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    void SetEndWidth(float w) { endWidth_ = w; }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    void SetEndColor(Color c) { endColor_ = c; }
    const std::shared_ptr<const Sprite>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<const Sprite> s) { material_ = std::move(s); }

    void DrawWorld(Painter& painter, const CameraView& view) override;

  private:
    std::vector<Vec3> positions_;
    bool worldSpace_ = true;
    bool loop_ = false;
    float startWidth_ = 1, endWidth_ = 1;
    Color startColor_{1, 1, 1, 1}, endColor_{1, 1, 1, 1};
    std::shared_ptr<const Sprite> material_;
};

}  // namespace engine::render

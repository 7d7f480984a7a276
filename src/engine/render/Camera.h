#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Rect.h"

// An orthographic camera looking at the world's x/y plane from its object's position:
// `orthographicSize` is half the view's height in world units, the width follows from the
// aspect of its viewport (`rect`, fractions of the screen). Cameras draw in ascending depth,
// each clearing its viewport first (with SolidColor) and drawing the world renderers whose
// layer is in its culling mask. Screen points are pixels from the bottom-left corner; a
// screen point's z is the distance in front of the camera. The camera's own rotation is
// not applied.
namespace engine::render {

class Camera : public Component {
  public:
    enum class ClearFlags { SolidColor, Nothing };

    float orthographicSize() const { return size_; }
    void SetOrthographicSize(float s) { size_ = s; }
    Rect rect() const { return rect_; }
    void SetRect(Rect viewport) { rect_ = viewport; }
    int depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    ClearFlags clearFlags() const { return clear_; }
    void SetClearFlags(ClearFlags f) { clear_ = f; }
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }

    // The viewport in screen pixels.
    Rect pixelRect() const;
    // Viewport width / height.
    float aspect() const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

    // The enabled camera tagged "MainCamera", else the first enabled one by depth; null if none.
    static Camera* main();
    // Enabled cameras on active objects, by depth (ties in creation order).
    static std::vector<Camera*> All();

    void OnEnable() override;
    void OnDisable() override;

  private:
    float size_ = 5;
    Rect rect_{0, 0, 1, 1};
    int depth_ = 0;
    Color background_{0.094f, 0.102f, 0.125f, 1};
    ClearFlags clear_ = ClearFlags::SolidColor;
    uint32_t cullingMask_ = 0xFFFFFFFFu;
};

}  // namespace engine::render

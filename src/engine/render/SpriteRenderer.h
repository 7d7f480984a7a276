#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

// A sprite in the world at its object's position, rotation and scale. Its size in world
// units is the sprite's pixel size divided by its pixels per unit (Simple), or `size` when
// drawn Sliced (borders kept) or Tiled (repeated). The colour multiplies the sprite; channel
// values above 1 brighten it (a hit flash of (10, 0, 0, 1) turns it bright red).
namespace engine::render {

class SpriteRenderer : public WorldRenderer {
  public:
    enum class DrawMode { Simple, Sliced, Tiled };

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> s) { sprite_ = std::move(s); }
    // Looks the sprite up by name (a missing name is logged and leaves no sprite).
    void SetSprite(std::string_view name);
    void SetSprite(std::nullptr_t) { sprite_.reset(); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void SetFlipX(bool on) { flipX_ = on; }
    void SetFlipY(bool on) { flipY_ = on; }
    DrawMode drawMode() const { return drawMode_; }
    void SetDrawMode(DrawMode m) { drawMode_ = m; }
    // World size used by Sliced and Tiled.
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }

    // The rectangle in the object's local space (empty without a sprite).
    Rect localRect() const;
    // The world rectangle holding the drawn sprite: centre, half-sizes (extents), min and max.
    Rect bounds() const;
    Vec2 boundsCenter() const { return bounds().center(); }
    Vec2 boundsExtents() const { return bounds().size() * 0.5f; }

    void DrawWorld(Painter& painter, const CameraView& view) override;

  private:
    std::shared_ptr<const Sprite> sprite_;
    Color color_{1, 1, 1, 1};
    bool flipX_ = false, flipY_ = false;
    DrawMode drawMode_ = DrawMode::Simple;
    Vec2 size_{1, 1};
};

}  // namespace engine::render

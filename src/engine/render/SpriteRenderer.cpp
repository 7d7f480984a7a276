/*
 * Draws a sprite in the world as textured quads and reports the box it covers. bounds and
 * DrawWorld both start from localRect, the rectangle around the pivot, and carry it through the
 * object's transform. DrawWorld first drops sprites outside the viewport, then gives the painter
 * one quad, a grid of tiles or up to nine slices, depending on the draw mode.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteCatalogue.h"

namespace engine::render {

void SpriteRenderer::SetSprite(std::string_view name) {
    // A name that gives no sprite leaves this null; localRect is then empty and DrawWorld draws
    // nothing.
    sprite_ = Sprites::Get(name);
}

Rect SpriteRenderer::localRect() const {
    if (!sprite_) return {};
    // Simple mode takes its size from the picture: 128 pixels at 100 per unit is 1.28 units, from
    // -0.64 to 0.64 with a centred pivot. The other modes fill size_.
    Vec2 sz = drawMode_ == DrawMode::Simple ? sprite_->size / sprite_->pixelsPerUnit : size_;
    return {-sprite_->pivot.x * sz.x, -sprite_->pivot.y * sz.y, sz.x, sz.y};
}

Rect SpriteRenderer::bounds() const {
    Rect r = localRect();
    const GameObject& o = gameObject();
    // All four corners are needed because under rotation any of them can be the outermost.
    Vec2 p[4] = {o.TransformPoint({r.x, r.y, 0}).xy(), o.TransformPoint({r.xMax(), r.y, 0}).xy(),
                 o.TransformPoint({r.xMax(), r.yMax(), 0}).xy(), o.TransformPoint({r.x, r.yMax(), 0}).xy()};
    Vec2 lo = p[0], hi = p[0];
    for (Vec2 q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return Rect::MinMax(lo, hi);
}

void SpriteRenderer::DrawWorld(Painter& painter, const CameraView& view) {
    if (!sprite_ || !sprite_->bitmap || color_.a <= 0) return;
    const GameObject& o = gameObject();
    Vec3 pos = o.position(), scale = o.lossyScale();
    float rot = o.rotation() * kDegToRad;
    float c = std::cos(rot), s = std::sin(rot);
    // Scales, then rotates, then moves; the sine and cosine are computed once for all corners.
    auto world = [&](Vec2 l) {
        float x = l.x * scale.x, y = l.y * scale.y;
        return view.ToScreen({pos.x + c * x - s * y, pos.y + s * x + c * y});
    };
    Rect r = localRect();
    // Cheap culling: skip sprites whose bounding circle misses the viewport.
    Vec2 centre = world(r.center());
    // Half the scaled diagonal, which holds at any rotation; squaring drops the sign of a mirrored
    // scale. A 3 by 4 sprite gives 2.5 units.
    float radius =
        0.5f * std::sqrt(r.width * r.width * scale.x * scale.x + r.height * r.height * scale.y * scale.y) *
        view.pixelsPerUnit();
    const Rect& vp = view.pixelRect;
    if (centre.x + radius < vp.x || centre.x - radius > vp.xMax() || centre.y + radius < vp.y ||
        centre.y - radius > vp.yMax())
        return;
    auto uvOf = [&](float u0, float v0, float u1, float v1) {
        if (flipX_) {
            u0 = 1 - u0;
            u1 = 1 - u1;
        }
        if (flipY_) {
            v0 = 1 - v0;
            v1 = 1 - v1;
        }
        // A flipped axis gives a negative width or height: u from 0 to 1 becomes a start of 1 and
        // a width of -1. The quad itself stays in place.
        return Rect{u0, v0, u1 - u0, v1 - v0};
    };
    const Sprite& sp = *sprite_;
    if (drawMode_ == DrawMode::Simple) {
        Vec2 q[4] = {world({r.x, r.y}), world({r.xMax(), r.y}), world({r.xMax(), r.yMax()}),
                     world({r.x, r.yMax()})};
        painter.Quad(sp.bitmap.get(), q, uvOf(0, 0, 1, 1), color_);
        return;
    }
    if (drawMode_ == DrawMode::Tiled) {
        Vec2 tile = sp.size / sp.pixelsPerUnit;
        // Rounds up so that a partial tile fills the rest, with at most 64 tiles on each axis.
        int nx = std::clamp(static_cast<int>(std::ceil(r.width / std::max(tile.x, 1e-4f))), 1, 64);
        int ny = std::clamp(static_cast<int>(std::ceil(r.height / std::max(tile.y, 1e-4f))), 1, 64);
        for (int iy = 0; iy < ny; ++iy)
            for (int ix = 0; ix < nx; ++ix) {
                float x0 = r.x + tile.x * static_cast<float>(ix), y0 = r.y + tile.y * static_cast<float>(iy);
                float x1 = std::min(x0 + tile.x, r.xMax()), y1 = std::min(y0 + tile.y, r.yMax());
                // The last tile is cut, not squeezed: width 2.5 with tiles of 1 ends in a half
                // tile with fu 0.5. A cut at the top keeps the lower part of the picture, since v
                // is 1 at the bottom.
                float fu = (x1 - x0) / tile.x, fv = (y1 - y0) / tile.y;
                Vec2 q[4] = {world({x0, y0}), world({x1, y0}), world({x1, y1}), world({x0, y1})};
                painter.Quad(sp.bitmap.get(), q, uvOf(0, 1 - fv, fu, 1), color_);
            }
        return;
    }
    // Sliced: borders in world units keep their size.
    float k = 1.0f / sp.pixelsPerUnit;
    float bl = sp.border[0] * k, bb = sp.border[1] * k, br = sp.border[2] * k, bt = sp.border[3] * k;
    float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
    float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
    float us[4] = {0, sp.border[0] / sp.size.x, 1 - sp.border[2] / sp.size.x, 1};
    // ys rises while v falls, so vs runs from 1 to 0 and the call below passes vs[iy + 1] first.
    float vs[4] = {1, 1 - sp.border[1] / sp.size.y, sp.border[3] / sp.size.y, 0};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            // Skips cells of zero borders, and the middle ones when the borders leave no room
            // between them.
            if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
            Vec2 q[4] = {world({xs[ix], ys[iy]}), world({xs[ix + 1], ys[iy]}),
                         world({xs[ix + 1], ys[iy + 1]}), world({xs[ix], ys[iy + 1]})};
            painter.Quad(sp.bitmap.get(), q, uvOf(us[ix], vs[iy + 1], us[ix + 1], vs[iy]), color_);
        }
}

}  // namespace engine::render

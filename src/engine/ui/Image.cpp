/*
 * Draws a UI rectangle from an optional sprite, tinted by the graphic's colour. Draw settles the
 * colour and the aspect-fitted rectangle, then takes one of three paths: a single quad, nine quads
 * from DrawSliced, or the clipped mesh of DrawFilled. All three map local points to the screen
 * with ctx.ToScreen and hand the result to ctx.painter. LayoutInput separately reports the
 * sprite's size to layout groups.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::SetSprite(std::string_view name) {
    sprite_ = render::Sprites::Get(name);
}

void Image::SetFillAmount(float f) {
    fillAmount_ = std::clamp(f, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        rt->SetSizeWithCurrentAnchors(0, sprite_->size.x);
        rt->SetSizeWithCurrentAnchors(1, sprite_->size.y);
    }
}

// The minimum of 0 counts as an opinion, while the flexible -1 is skipped by LayoutUtility.
// Priority stays at 0, so a LayoutElement on the same object, at priority 1, overrides the
// sprite's size.
LayoutSizes Image::LayoutInput(int axis) {
    LayoutSizes s;
    s.min = 0;
    s.preferred = sprite_ ? (axis == 0 ? sprite_->size.x : sprite_->size.y) : 0;
    s.flexible = -1;
    return s;
}

void Image::Draw(DrawContext& ctx) {
    Color c = DrawColor(ctx);
    if (c.a <= 0) return;
    if (sprite_ && !sprite_->bitmap) return;  // a sprite that draws nothing
    render::Rect r = ctx.rect;
    // Shrinks the longer side and centres the result. A square sprite in a 200 by 100 rectangle
    // has aspect 1, and 2 > 1, so the width becomes 100 and x moves in by 50. DrawSliced starts
    // again from ctx.rect, so this fit reaches only the simple and filled types.
    if (preserveAspect_ && sprite_ && sprite_->size.x > 0 && sprite_->size.y > 0) {
        float aspect = sprite_->size.x / sprite_->size.y;
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    if (type_ == Type::Sliced && sprite_) {
        DrawSliced(ctx, c);
        return;
    }
    if (type_ == Type::Filled) {
        DrawFilled(ctx, c, r);
        return;
    }
    Vec2 q[4] = {ctx.ToScreen({r.x, r.y}), ctx.ToScreen({r.xMax(), r.y}), ctx.ToScreen({r.xMax(), r.yMax()}),
                 ctx.ToScreen({r.x, r.yMax()})};
    ctx.painter.Quad(sprite_ ? sprite_->bitmap.get() : nullptr, q, {0, 0, 1, 1}, c);
}

void Image::DrawSliced(DrawContext& ctx, Color c) {
    const render::Sprite& s = *sprite_;
    render::Rect r = ctx.rect;
    // Borders in local units; a sprite of 100 pixels per unit has one unit per pixel.
    float k = 100.0f / s.pixelsPerUnit;
    // The border order is left, bottom, right, top. At 50 pixels per unit k is 2, so a 10 pixel
    // border takes 20 local units.
    float l = s.border[0] * k, b = s.border[1] * k, rt = s.border[2] * k, t = s.border[3] * k;
    // Opposite borders that do not fit shrink in proportion so that they never overlap: 30 and 10
    // in a width of 20 become 15 and 5, leaving no middle column.
    if (l + rt > r.width && l + rt > 0) {
        float f = r.width / (l + rt);
        l *= f;
        rt *= f;
    }
    if (b + t > r.height && b + t > 0) {
        float f = r.height / (b + t);
        b *= f;
        t *= f;
    }
    float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
    float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    // Texture cuts use the unscaled borders, so a shrunken border still shows its whole strip of
    // the sprite.
    float us[4] = {0, s.border[0] / s.size.x, 1 - s.border[2] / s.size.x, 1};
    float vs[4] = {1, 1 - s.border[1] / s.size.y, s.border[3] / s.size.y, 0};  // texture v runs down
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            // Cells without area are skipped; a sprite with no borders ends up as just the centre
            // quad.
            if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
            Vec2 q[4] = {ctx.ToScreen({xs[ix], ys[iy]}), ctx.ToScreen({xs[ix + 1], ys[iy]}),
                         ctx.ToScreen({xs[ix + 1], ys[iy + 1]}), ctx.ToScreen({xs[ix], ys[iy + 1]})};
            // vs falls as iy rises, so the upper edge vs[iy + 1] is the origin and the height
            // stays positive.
            render::Rect uv{us[ix], vs[iy + 1], us[ix + 1] - us[ix], vs[iy] - vs[iy + 1]};
            ctx.painter.Quad(s.bitmap.get(), q, uv, c);
        }
}

void Image::DrawFilled(DrawContext& ctx, Color c, render::Rect r) {
    float f = fillAmount_;
    if (f <= 0) return;
    render::Bitmap* bmp = sprite_ ? sprite_->bitmap.get() : nullptr;
    // Points are given in normalised rectangle space (0..1 on both axes).
    auto vertex = [&](Vec2 n) {
        render::Vertex v;
        v.position = ctx.ToScreen({r.x + r.width * n.x, r.y + r.height * n.y});
        // Texture coordinates follow the position in the full rectangle, so a partial fill crops
        // the sprite instead of squeezing it.
        v.uv = {n.x, 1 - n.y};
        v.color = {std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), std::min(c.a, 1.0f)};
        return v;
    };
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
        if (fillMethod_ == FillMethod::Horizontal) {
            // An origin that does not belong to the method falls to the else branch, so Horizontal
            // with Bottom fills from the left. With f = 0.25, Right gives x from 0.75 to 1.
            if (fillOrigin_ == FillOrigin::Right)
                x0 = 1 - f;
            else
                x1 = f;
        } else {
            if (fillOrigin_ == FillOrigin::Top)
                y0 = 1 - f;
            else
                y1 = f;
        }
        render::Vertex v[4] = {vertex({x0, y0}), vertex({x1, y0}), vertex({x1, y1}), vertex({x0, y1})};
        static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
        ctx.painter.Triangles(bmp, v, 4, kIdx, 6);
        return;
    }
    // Radial: a fan from the centre, angles measured in the normalised square so that each
    // quarter of the sweep covers exactly one quarter of the rectangle.
    float start = 0;  // direction of the origin, radians, 0 = right, counter-clockwise
    switch (fillOrigin_) {
        case FillOrigin::Right:
            start = 0;
            break;
        case FillOrigin::Top:
            start = 1.5707964f;
            break;
        case FillOrigin::Left:
            start = 3.1415927f;
            break;
        case FillOrigin::Bottom:
            start = -1.5707964f;
            break;
    }
    // A clockwise sweep is negative: a quarter from Bottom runs from -90 to -180 degrees and
    // covers the lower left quarter.
    float sweep = f * 6.2831855f * (fillClockwise_ ? -1.0f : 1.0f);
    auto edgePoint = [](float a) {
        float dx = std::cos(a), dy = std::sin(a);
        // Dividing by the larger component pushes the direction out to the square's edge, so 45
        // degrees lands on the corner (1, 1). For a unit vector m is at least about 0.707, so it
        // cannot be zero.
        float m = std::max(std::fabs(dx), std::fabs(dy));
        return Vec2{0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
    };
    std::vector<render::Vertex> vs;
    std::vector<int> idx;
    vs.push_back(vertex({0.5f, 0.5f}));
    // Steps at every corner crossed plus small steps, so the boundary follows the rectangle.
    const int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / 0.19634954f)));  // 1/32 turn
    std::vector<float> angles;
    for (int i = 0; i <= steps; ++i)
        angles.push_back(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
    // The range spans -675 to 765 degrees, enough for any origin with a full turn either way.
    // Without these points a triangle would cut across a corner. One that coincides with a step
    // only adds a triangle of no area.
    for (int k = -8; k <= 8; ++k) {  // corners at odd multiples of 45 degrees
        float a = 0.7853982f * static_cast<float>(2 * k + 1);
        float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
        if (a > lo && a < hi) angles.push_back(a);
    }
    // The corners were appended last, so the angles are put back in sweep order before the fan is
    // built.
    if (sweep >= 0)
        std::sort(angles.begin(), angles.end());
    else
        std::sort(angles.begin(), angles.end(), std::greater<float>());
    for (float a : angles) vs.push_back(vertex(edgePoint(a)));
    // Each triangle joins the centre, vertex 0, to two neighbouring edge points. A full turn
    // closes itself because its last angle meets the first.
    for (size_t i = 1; i + 1 < vs.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    ctx.painter.Triangles(bmp, vs.data(), static_cast<int>(vs.size()), idx.data(),
                          static_cast<int>(idx.size()));
}

}  // namespace engine::ui

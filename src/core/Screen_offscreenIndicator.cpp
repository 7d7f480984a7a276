/*
 * GetPos turns two screen corners into a world rectangle and returns a point inside it unchanged.
 * For a point outside, it hands the camera position, the direction to the point and the rectangle
 * to FindIntersection, which cuts the ray with the four sides. Nothing is kept between calls, so a
 * marker must ask again when the camera or its target moves.
 */
#include "core/Screen_offscreenIndicator.h"

#include <cmath>

#include "core/v.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace qm::Screen_offscreenIndicator {

Placement GetPos(float x, float y) {
    Placement out;
    out.pos = {x, y};
    engine::render::Camera* cam = v::cam();
    if (!cam) return out;
    const float w = static_cast<float>(engine::render::Screen::width());
    const float h = static_cast<float>(engine::render::Screen::height());
    const engine::Vec2 lo = cam->ScreenToWorldPoint({w * 0.05f, h * 0.2f, 0}).xy();
    const engine::Vec2 hi = cam->ScreenToWorldPoint({w * 0.95f, h * 0.9f, 0}).xy();
    if (x >= lo.x && x <= hi.x && y >= lo.y && y <= hi.y) return out;
    const engine::Vec2 camPos = cam->gameObject().position().xy();
    out.isOffscreen = true;
    out.dir = engine::Vec2{x, y} - camPos;
    out.pos = FindIntersection(camPos, out.dir, lo, hi, 1);
    return out;
}

engine::Vec2 FindIntersection(engine::Vec2 start, engine::Vec2 dir, engine::Vec2 rectMin,
                              engine::Vec2 rectMax, float inset) {
    bool found = false;
    float best = 0;
    // One side: the line where the "along" coordinate is fixed, met within the other extent.
    auto side = [&](float along, float startAlong, float startAcross, float dirAlong, float dirAcross,
                    float acrossMin, float acrossMax) {
        // A ray parallel to this side has no single crossing, and the division below would be by
        // zero.
        if (dirAlong == 0) return;
        const float k = (along - startAlong) / dirAlong;
        if (k < 0) return;
        const float across = startAcross + k * dirAcross;
        if (across < acrossMin || across > acrossMax) return;
        if (!found || k < best) {
            found = true;
            best = k;
        }
    };
    // From (0, 0) with dir (4, 2) and a rectangle of -2 to 2 both ways, right gives k = 0.5 at y =
    // 1, while top gives k = 1 at x = 4, which is outside; the crossing is (2, 1).
    side(rectMin.x, start.x, start.y, dir.x, dir.y, rectMin.y, rectMax.y);  // left
    side(rectMax.x, start.x, start.y, dir.x, dir.y, rectMin.y, rectMax.y);  // right
    side(rectMin.y, start.y, start.x, dir.y, dir.x, rectMin.x, rectMax.x);  // bottom
    side(rectMax.y, start.y, start.x, dir.y, dir.x, rectMin.x, rectMax.x);  // top
    if (!found) return start;
    engine::Vec2 point = start + dir * best;
    const float len = dir.Length();
    // inset is a length but dir is not normalised, hence the division by len; a near-zero len
    // skips the step.
    if (len >= 0.00001f) point -= dir * (inset / len);
    return point;
}

}  // namespace qm::Screen_offscreenIndicator

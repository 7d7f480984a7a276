#pragma once

#include <cmath>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

// A 2D affine map in the x/y plane (x' = a x + c y + tx, y' = b x + d y + ty), built with
// the same arithmetic as the scene's transforms. The physics module uses it to place
// collider shapes: an object's world map, a body's pose, and a collider relative to the
// body it is attached to.
namespace engine::detail {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyLinear(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // This map after `local` (this × local), as a parent's world map composes a child's.
    Affine2 Then(const Affine2& l) const {
        Affine2 r;
        r.a = a * l.a + c * l.b;
        r.b = b * l.a + d * l.b;
        r.c = a * l.c + c * l.d;
        r.d = b * l.c + d * l.d;
        r.tx = a * l.tx + c * l.ty + tx;
        r.ty = b * l.tx + d * l.ty + ty;
        return r;
    }

    // The object's local map: scale, then rotation about z, then its local position.
    static Affine2 Local(const GameObject& o);

    // The object's world map, from the scene root down (kept by the object until its own or
    // an ancestor's local transform changes).
    static const Affine2& World(const GameObject& o);

    // A rigid pose: rotation by `radians`, then translation to `p`.
    static Affine2 Pose(Vec2 p, float radians) {
        Affine2 m;
        float cs = std::cos(radians), sn = std::sin(radians);
        m.a = cs;
        m.b = sn;
        m.c = -sn;
        m.d = cs;
        m.tx = p.x;
        m.ty = p.y;
        return m;
    }

    // The point that this map takes to `p`; a degenerate map only undoes its translation.
    Vec2 Invert(Vec2 p) const {
        float det = a * d - b * c;
        float x = p.x - tx, y = p.y - ty;
        if (std::fabs(det) < 1e-12f) return {x, y};
        return {(d * x - c * y) / det, (-b * x + a * y) / det};
    }

    // The inverse of a rigid pose (no scale), exact up to rounding.
    Affine2 InversePose() const {
        Affine2 m;
        m.a = a;
        m.b = c;
        m.c = b;
        m.d = d;
        m.tx = -(a * tx + b * ty);
        m.ty = -(c * tx + d * ty);
        return m;
    }

    // The larger of the lengths of the two axes: how a circle's radius scales.
    float MaxAxisScale() const { return std::fmax(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }

    bool operator==(const Affine2&) const = default;

    // Equal within a small relative tolerance, so that rounding alone never counts as a move.
    bool NearlyEquals(const Affine2& o) const {
        auto near = [](float x, float y) {
            return std::fabs(x - y) <= 1e-6f * (1.0f + std::fabs(x) + std::fabs(y));
        };
        return near(a, o.a) && near(b, o.b) && near(c, o.c) && near(d, o.d) && near(tx, o.tx) &&
               near(ty, o.ty);
    }
};

}  // namespace engine::detail

// The scene object's own declarations use the map; a file that includes only this one gets
// the object too.
#include "engine/GameObject.h"

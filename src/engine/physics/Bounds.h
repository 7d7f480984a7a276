#pragma once

#include <algorithm>

#include "engine/Math.h"

// An axis-aligned box in the world's x/y plane: what a collider covers (Collider::bounds),
// and the box whose nearest point an enemy walks to when it attacks a unit.
namespace engine {

struct Bounds {
    Vec2 center;
    Vec2 extents;  // half the size, never negative

    static Bounds FromMinMax(Vec2 min, Vec2 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vec2 min() const { return center - extents; }
    Vec2 max() const { return center + extents; }
    Vec2 size() const { return extents * 2.0f; }

    // True when the point lies inside or on the edge.
    bool Contains(Vec2 p) const {
        Vec2 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }

    // The point of the box (edge or inside) nearest to `p`; `p` itself when it lies inside.
    Vec2 ClosestPoint(Vec2 p) const {
        Vec2 lo = min(), hi = max();
        return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
    }

    bool operator==(const Bounds&) const = default;
};

}  // namespace engine

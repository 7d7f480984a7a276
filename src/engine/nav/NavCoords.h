#pragma once

#include "engine/Math.h"

// The game's plane is x/y; Recast and Detour work in x/z with y up. A game point (x, y) is the
// navigation point (x, 0, y). Maps are flat, so heights are always 0 and only x and z matter.
namespace engine::detail {

inline void ToNav(Vec2 p, float* out) {
    out[0] = p.x;
    out[1] = 0;
    out[2] = p.y;
}

inline Vec2 FromNav(const float* p) {
    return {p[0], p[2]};
}

}  // namespace engine::detail

#pragma once

#include "engine/Math.h"

// Where the marker of an off-screen world point sits: on the edge of a rectangle slightly
// inside the screen (5 % in from the left and right, 10 % from the top, 20 % from the bottom,
// so markers clear the HUD), on the line from the camera towards the point. Stateless.
namespace qm::Screen_offscreenIndicator {

struct Placement {
    bool isOffscreen = false;
    engine::Vec2 pos;  // world point of the marker: the edge point 1 unit inwards, or the target
    engine::Vec2 dir;  // the target minus the camera position; (0, 0) when on screen
};

// The placement for a world point through the battle camera; on screen without a camera.
Placement GetPos(float x, float y);

// Where the ray start + k × dir (k ≥ 0) leaves the rectangle [rectMin, rectMax], moved back
// along the ray by `inset`; the start itself when the ray meets no side. Sides are tried left,
// right, bottom, top, and the nearest crossing wins (the earlier side on a tie).
engine::Vec2 FindIntersection(engine::Vec2 start, engine::Vec2 dir, engine::Vec2 rectMin,
                              engine::Vec2 rectMax, float inset);

}  // namespace qm::Screen_offscreenIndicator

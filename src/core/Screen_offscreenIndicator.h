#pragma once

#include "engine/Math.h"

// Where the marker of an off-screen world point sits on the screen's edge.
namespace qm::Screen_offscreenIndicator {

struct Placement {
    bool isOffscreen = false;
    engine::Vec2 pos;  // the edge point, 1 unit inwards
    engine::Vec2 dir;  // the point minus the camera position
};

Placement GetPos(float x, float y);

}  // namespace qm::Screen_offscreenIndicator

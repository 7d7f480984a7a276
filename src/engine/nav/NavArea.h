#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

// A piece of a map's walkable ground, or a hole in it: a box (size, centred on offset) or a
// polygon (points), in the local units of its object, so the object's position, rotation and
// scale place it in the world. NavMeshData::Build gathers every area below a map's "nav"
// object, active or not; a not-walkable area cuts its shape out of the walkable ones whatever
// the order they come in. Areas are read when the mesh is built; changing one afterwards
// changes nothing until the next build.
namespace engine {

class NavArea : public Component {
  public:
    bool walkable = true;
    Vec2 size{1, 1};           // box width and height, local units (used when points is empty)
    Vec2 offset{};             // box centre, local units
    std::vector<Vec2> points;  // polygon corners in order, local units; a simple polygon

    // The outline in world x/y, corners in order.
    std::vector<Vec2> WorldOutline() const;
};

}  // namespace engine

#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavTileSet.h"

// The Recast side of a navigation mesh build: walkable outlines and holes in world x/y go in,
// compressed tile-cache layers come out. Each tile is rasterised on its own with a border
// wide enough that the erosion along the walls matches across tile edges.
namespace engine::detail {

struct NavShape {
    std::vector<Vec2> outline;  // world x/y, a simple polygon
    bool walkable = true;
};

using NavTriangle = std::array<Vec2, 3>;

class NavMeshBuilder {
  public:
    // Builds the layers of every tile; answers false with the reason in `error`.
    static bool Build(const NavMeshBuildSettings& settings, const std::vector<NavShape>& shapes,
                      NavTileSet& out, std::string& error);

    // Splits a simple polygon (either winding) into triangles by clipping ears; collinear
    // and repeated corners are dropped. Empty for a polygon without area.
    static std::vector<NavTriangle> Triangulate(const std::vector<Vec2>& polygon);

    // Cells of the border rasterised around each tile for the given settings.
    static int BorderCells(const NavMeshBuildSettings& settings);
};

}  // namespace engine::detail

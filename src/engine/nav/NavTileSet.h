#pragma once

#include <vector>

#include "engine/Math.h"

// What a navigation mesh build produces: the compressed tile-cache layers of the map and the
// grid they sit on. An added instance of the mesh turns them into Detour tiles and rebuilds
// them as obstacles carve.
namespace engine::detail {

struct NavTileLayer {
    int tx = 0, ty = 0, layer = 0;
    std::vector<unsigned char> data;  // a compressed dtTileCache layer
};

struct NavTileSet {
    float origin[3] = {0, 0, 0};  // navigation coordinates of the grid's corner
    float cellSize = 0.5f;        // world units, x/z
    float cellHeight = 0.2f;      // world units, y
    int tileSize = 64;            // cells per tile side, without the border
    int tilesX = 0, tilesY = 0;
    int maxLayers = 1;         // layers of the fullest tile
    int walkableHeight = 10;   // cells
    int walkableClimb = 1;     // cells
    int walkableRadius = 2;    // cells
    float agentRadius = 1.0f;  // world units
    int maxObstacles = 1024;
    Vec2 boundsMin{}, boundsMax{};  // world x/y of the walkable ground
    std::vector<NavTileLayer> layers;
};

}  // namespace engine::detail

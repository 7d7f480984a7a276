#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/nav/NavTileSet.h"

// The navigation mesh of one map, built from the NavArea components below its "nav" object
// and kept unchanged afterwards; NavMesh::AddNavMeshData turns it into a live mesh that
// agents walk and obstacles carve. The same data may be added again (a later battle on the
// same map) without building it anew.
namespace engine {

class GameObject;

struct NavMeshBuildSettings {
    // World units per cell of the grid the mesh is built on.
    float cellSize = 0.5f;
    // World units kept clear along every edge of the ground and around every carved obstacle:
    // the radius of the agents the mesh is made for.
    float agentRadius = 1.0f;
    // Cells per side of a tile; an obstacle change rebuilds only the tiles it touches.
    int tileSize = 64;
    // Carving obstacles that one added instance of the mesh can hold at once.
    int maxObstacles = 1024;
};

class NavMeshData {
  public:
    // Builds the mesh of the walkable areas below navRoot (navRoot included), in world
    // coordinates, with the settings of navRoot's NavSurface (or the defaults). Answers null,
    // with an error line naming `name`, when the settings are out of range or nothing is
    // walkable. Runs at once: about 130 ms for a map of 320 × 480 world units at the default
    // cell size.
    static std::shared_ptr<const NavMeshData> Build(const GameObject& navRoot, std::string name);

    // The navigation data of a map by its asset path, "new/map/mobile_<type>/nav/<id>": built
    // from the "nav" child of the map template "new/map/mobile_<type>/<id>" as the template
    // places it, the first time it is asked for in a run, then kept. Null, with an error
    // line, when the path names no map with a navigation surface.
    static std::shared_ptr<const NavMeshData> Load(std::string_view path);

    // The map template a navigation path belongs to ("a/nav/3" → "a/3"); empty when the path
    // has no "nav" segment before its last one.
    static std::string MapPathOf(std::string_view navPath);

    NavMeshData(std::string name, NavMeshBuildSettings settings, detail::NavTileSet tiles);

    const std::string& name() const { return name_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    // World x/y bounds of the walkable ground.
    Vec2 boundsMin() const { return tiles_.boundsMin; }
    Vec2 boundsMax() const { return tiles_.boundsMax; }
    size_t layerCount() const { return tiles_.layers.size(); }
    size_t compressedBytes() const;
    const detail::NavTileSet& tileSet() const { return tiles_; }

  private:
    std::string name_;
    NavMeshBuildSettings settings_;
    detail::NavTileSet tiles_;
};

}  // namespace engine

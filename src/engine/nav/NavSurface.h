#pragma once

#include "engine/Component.h"
#include "engine/nav/NavMeshData.h"

// Marks a map's navigation surface (its "nav" object) and holds the settings its mesh is
// built with; the walkable ground itself is the NavArea components below it. A surface
// without this component is built with the default settings.
namespace engine {

class NavSurface : public Component {
  public:
    NavMeshBuildSettings settings;
};

}  // namespace engine

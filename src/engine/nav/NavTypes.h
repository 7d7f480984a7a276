#pragma once

// Registers the navigation components with engine::ComponentTypes so that layout and
// template files can describe them: "NavSurface", "NavArea", "NavMeshAgent" and
// "NavMeshObstacle" (their properties are listed in docs/maps.md). Safe to call again.
namespace engine {

void RegisterNavigationTypes();

}  // namespace engine

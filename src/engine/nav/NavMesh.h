#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/Math.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshPath.h"

// The navigation system's entry points: navigation data added and removed by handle, path
// queries and nearest-point sampling. Everything works in world x/y. Obstacle changes made
// since the last query are carved before any query answers, so a path asked for in the same
// frame as an obstacle was switched on already goes around it. Agents move at the fixed step
// of game time, after the components' FixedUpdate.
namespace engine {

struct NavMeshHit {
    Vec2 position{};
    float distance = std::numeric_limits<float>::infinity();
    bool hit = false;
};

// The handle of added navigation data; empty (not valid) when adding failed or after removal.
struct NavMeshDataInstance {
    uint32_t id = 0;
    bool valid() const { return id != 0; }
};

namespace NavMesh {

// Makes the data live: agents can be placed on it and paths planned over it. Carving
// obstacles that are already on carve it too, and enabled agents that stood on no mesh are
// placed on it. Answers an empty handle (with an error line) for null or broken data.
NavMeshDataInstance AddNavMeshData(std::shared_ptr<const NavMeshData> data);

// Takes the data out at once; agents standing on it are off the mesh until warped or
// re-enabled on another one. Empties the handle; an empty or stale handle does nothing.
void RemoveNavMeshData(NavMeshDataInstance& instance);

// Plans from `from` to `to` (each put onto the mesh within 5 world units) and answers true
// for a complete or a partial path; false, with an empty path of status PathInvalid, when
// either point has no mesh near it.
bool CalculatePath(Vec2 from, Vec2 to, NavMeshPath& path);

// The mesh point nearest to `point` within maxDistance world units; false when there is none.
bool SamplePosition(Vec2 point, NavMeshHit& hit, float maxDistance);

// Local avoidance is sampled for each agent every `steps` fixed steps, for a rotating share
// of the agents each step; in between an agent keeps the steering correction it was last
// given. 1 samples every agent at every step. Applies to every mesh, at once.
void SetAvoidanceInterval(int steps);
int avoidanceInterval();
inline constexpr int kDefaultAvoidanceInterval = 4;

}  // namespace NavMesh
}  // namespace engine

/*
 * Thin entry points that pass navigation calls on to the one NavSystem, plus the reset of a
 * NavMeshPath to its empty state.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavSystem.h"

namespace engine::NavMesh {

NavMeshDataInstance AddNavMeshData(std::shared_ptr<const NavMeshData> data) {
    return NavMeshDataInstance{detail::NavSystem::Get().AddData(std::move(data))};
}

void RemoveNavMeshData(NavMeshDataInstance& instance) {
    // The id is cleared after the removal, so a second call with the same handle finds it invalid
    // and does nothing.
    if (instance.valid()) detail::NavSystem::Get().RemoveData(instance.id);
    instance = {};
}

bool CalculatePath(Vec2 from, Vec2 to, NavMeshPath& path) {
    return detail::NavSystem::Get().CalculatePath(from, to, path);
}

bool SamplePosition(Vec2 point, NavMeshHit& hit, float maxDistance) {
    return detail::NavSystem::Get().SamplePosition(point, hit, maxDistance);
}

void SetAvoidanceInterval(int steps) {
    detail::NavSystem::Get().SetAvoidanceInterval(steps);
}

int avoidanceInterval() {
    return detail::NavSystem::Get().avoidanceInterval();
}

}  // namespace engine::NavMesh

namespace engine {

void NavMeshPath::Clear() {
    // Status is reset together with the corners and polygons, so a cleared path cannot pass for a
    // complete one.
    status_ = NavMeshPathStatus::PathInvalid;
    corners_.clear();
    instance_ = 0;
    polys_.clear();
    goal_ = {};
    end_ = {};
}

}  // namespace engine

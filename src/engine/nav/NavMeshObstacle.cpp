/*
 * Registers an enabled obstacle with the navigation system and supplies its footprint in world
 * units. Enabling and disabling add and remove it, the setters report a change only while it is
 * registered, and the system asks for WorldShape when it carves or checks for movement.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/nav/NavSystem.h"

namespace engine {

// registered_ is left at false, so destroying a copy that was never enabled removes nothing.
NavMeshObstacle::NavMeshObstacle(const NavMeshObstacle& other)
    : Component(other),
      shape_(other.shape_),
      center_(other.center_),
      size_(other.size_),
      radius_(other.radius_) {}

NavMeshObstacle::~NavMeshObstacle() {
    // Get needs a running runtime, so without one the system is not called.
    if (registered_ && Runtime::Current()) detail::NavSystem::Get().RemoveObstacle(*this);
}

void NavMeshObstacle::OnEnable() {
    detail::NavSystem::Get().AddObstacle(*this);
}

void NavMeshObstacle::OnDisable() {
    if (registered_) detail::NavSystem::Get().RemoveObstacle(*this);
}

void NavMeshObstacle::Changed() {
    if (registered_) detail::NavSystem::Get().ObstacleChanged(*this);
}

void NavMeshObstacle::SetShape(NavMeshObstacleShape shape) {
    shape_ = shape;
    Changed();
}

void NavMeshObstacle::SetCenter(Vec2 c) {
    center_ = c;
    Changed();
}

void NavMeshObstacle::SetSize(Vec2 s) {
    size_ = {std::fabs(s.x), std::fabs(s.y)};
    Changed();
}

void NavMeshObstacle::SetRadius(float r) {
    radius_ = std::fabs(r);
    Changed();
}

detail::NavObstacleShape NavMeshObstacle::WorldShape() const {
    const GameObject& obj = gameObject();
    // Scale may be negative, so magnitudes are used: a width of 2 at scale -3 gives a half extent
    // of 3.
    const Vec3 s = obj.lossyScale();
    detail::NavObstacleShape out;
    out.box = shape_ == NavMeshObstacleShape::Box;
    out.center = obj.TransformPoint(Vec3{center_}).xy();
    out.halfExtents = {size_.x * std::fabs(s.x) * 0.5f, size_.y * std::fabs(s.y) * 0.5f};
    out.rotation = obj.rotation();
    out.radius = radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
    return out;
}

}  // namespace engine

/*
 * Keeps an agent's settings in the component and mirrors them into its crowd agent, which
 * NavSystem owns and looks up by component. Enabling asks the system to add the agent and
 * disabling removes it; queries and path calls in between go through the system only while
 * registered_ is set. Settings changed while the agent is off the mesh stay in the fields. State
 * such as position, velocity and path is read from the crowd agent at each call, not cached here.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/nav/NavCoords.h"
#include "engine/nav/NavSystem.h"

namespace engine {

// Registration, mesh id, slot and destination are left out on purpose and take their defaults. A
// copy that inherited registered_ would try to remove an agent it never added when it is
// destroyed.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed_(other.speed_),
      acceleration_(other.acceleration_),
      angularSpeed_(other.angularSpeed_),
      radius_(other.radius_),
      priority_(other.priority_),
      quality_(other.quality_),
      autoBraking_(other.autoBraking_),
      updatePosition_(other.updatePosition_),
      updateRotation_(other.updateRotation_),
      stopped_(other.stopped_) {}

// Removal is skipped when no runtime exists any more, so an agent that outlives it does not reach
// for the system.
NavMeshAgent::~NavMeshAgent() {
    if (registered_ && Runtime::Current()) detail::NavSystem::Get().RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
    detail::NavSystem::Get().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (registered_) detail::NavSystem::Get().RemoveAgent(*this);
}

void NavMeshAgent::PushParams() {
    if (!registered_ || !instance_) return;
    const Vec3 s = gameObject().lossyScale();
    // The larger of the two axis scales wins, and fabs keeps mirrored objects positive: radius 0.5
    // at scale (2, -3) gives 1.5.
    worldRadius_ = radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
    detail::NavSystem::Get().PushParams(*this);
}

void NavMeshAgent::SetSpeed(float v) {
    speed_ = std::max(0.0f, v);
    PushParams();
}

void NavMeshAgent::SetAcceleration(float v) {
    acceleration_ = std::max(0.0f, v);
    PushParams();
}

void NavMeshAgent::SetAngularSpeed(float v) {
    angularSpeed_ = std::max(0.0f, v);
}

void NavMeshAgent::SetRadius(float v) {
    radius_ = std::max(0.0f, v);
    PushParams();
}

void NavMeshAgent::SetAvoidancePriority(int p) {
    priority_ = std::clamp(p, 0, 99);
    PushParams();
}

void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType type) {
    quality_ = type;
    PushParams();
}

void NavMeshAgent::SetAutoBraking(bool on) {
    autoBraking_ = on;
    PushParams();
}

void NavMeshAgent::SetUpdatePosition(bool on) {
    updatePosition_ = on;
}

void NavMeshAgent::SetUpdateRotation(bool on) {
    updateRotation_ = on;
}

bool NavMeshAgent::isOnNavMesh() const {
    if (!registered_ || !instance_) return false;
    const detail::CrowdAgent* a = detail::NavSystem::Get().CrowdAgentOf(*this);
    return a && a->onMesh;
}

void NavMeshAgent::SetStopped(bool stopped) {
    // Stored before the registration test, so the wish is kept even when there is no crowd agent
    // to tell.
    stopped_ = stopped;
    if (!registered_) return;
    if (detail::CrowdAgent* a = detail::NavSystem::Get().CrowdAgentOf(*this)) a->stopped = stopped;
}

bool NavMeshAgent::SetDestination(Vec2 target) {
    return registered_ && detail::NavSystem::Get().SetDestination(*this, target);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    return registered_ && detail::NavSystem::Get().SetPath(*this, path);
}

void NavMeshAgent::ResetPath() {
    if (registered_) detail::NavSystem::Get().ResetPath(*this);
}

bool NavMeshAgent::hasPath() const {
    if (!registered_) return false;
    const detail::CrowdAgent* a = detail::NavSystem::Get().CrowdAgentOf(*this);
    return a && a->hasPath;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    if (!registered_) return NavMeshPathStatus::PathComplete;
    const detail::CrowdAgent* a = detail::NavSystem::Get().CrowdAgentOf(*this);
    if (!a) return NavMeshPathStatus::PathComplete;
    // Invalid leaves the switch and shares the final return, which also catches a value outside
    // the enum.
    switch (a->status) {
        case detail::CrowdPathStatus::Complete:
            return NavMeshPathStatus::PathComplete;
        case detail::CrowdPathStatus::Partial:
            return NavMeshPathStatus::PathPartial;
        case detail::CrowdPathStatus::Invalid:
            break;
    }
    return NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::Warp(Vec2 position) {
    return registered_ && detail::NavSystem::Get().Place(*this, position);
}

Vec2 NavMeshAgent::nextPosition() const {
    if (registered_)
        if (const detail::CrowdAgent* a = detail::NavSystem::Get().CrowdAgentOf(*this))
            return detail::FromNav(a->pos);
    // Without a crowd agent the object's own position answers; a component that has no owner yet
    // gives the zero vector.
    return owner() ? gameObject().position().xy() : Vec2{};
}

Vec2 NavMeshAgent::velocity() const {
    if (registered_)
        if (const detail::CrowdAgent* a = detail::NavSystem::Get().CrowdAgentOf(*this))
            return detail::FromNav(a->vel);
    return {};
}

}  // namespace engine

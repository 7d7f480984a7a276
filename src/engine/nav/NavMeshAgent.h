#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/nav/NavMeshPath.h"

// Moves its object over the navigation mesh as one of the crowd: it follows a planned path,
// steers around the agents near it and keeps off the mesh's edges. The crowd moves at every
// fixed step of game time, after the components' FixedUpdate. With updatePosition off the
// object stays where it is and reads nextPosition() (the agent's own position) instead, so
// that it can follow the agent at its own fixed step or be moved by something else for a
// while; Warp then puts the agent back under it.
//
// The agent joins the mesh under its object when it becomes enabled and active (within 5
// world units of the mesh; otherwise it waits off the mesh until data is added near it or it
// is warped) and leaves it, forgetting its path, when it is disabled. The radius is in the
// object's local units and scales with the object (taken when the radius is set, the agent
// is enabled or warped); speed and acceleration are world units per second.
namespace engine {

enum class ObstacleAvoidanceType { None, LowQuality, MedQuality, GoodQuality, HighQuality };

namespace detail {
class NavSystem;
}

class NavMeshAgent : public Component {
  public:
    NavMeshAgent() = default;
    // A copy has the settings, not the place on the mesh or the path.
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    // --- settings: each takes effect at once ---
    float speed() const { return speed_; }
    void SetSpeed(float worldUnitsPerSecond);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float worldUnitsPerSecondSquared);
    // Degrees per second the object turns towards its heading with updateRotation on.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond);
    float radius() const { return radius_; }
    void SetRadius(float localUnits);
    // 0 (most important) to 99: an agent steers around agents of its own or a lower number
    // and is given way by the others. 50 by default.
    int avoidancePriority() const { return priority_; }
    void SetAvoidancePriority(int priority);
    ObstacleAvoidanceType obstacleAvoidanceType() const { return quality_; }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType type);
    // On: the agent slows down to stop at the end of its path. Off: it keeps its speed until
    // it is there. Either way it stops at the end.
    bool autoBraking() const { return autoBraking_; }
    void SetAutoBraking(bool on);
    // On: the object's x/y follow the agent after every step (its z stays).
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool on);
    // On: the object turns its +x axis towards the way it walks, at angularSpeed.
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on);

    // --- state ---
    bool isOnNavMesh() const;
    // A stopped agent slows to a halt and keeps its path; unstopping walks on along it.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    // Plans a path from where the agent stands to the target at once; false (and the path is
    // left as it was) when the agent is off the mesh or the target has no mesh within 5
    // world units. A target that cannot be reached gives a partial path.
    bool SetDestination(Vec2 target);
    // The point asked for last (SetDestination or SetPath).
    Vec2 destination() const { return destination_; }
    // Follows a path from NavMesh::CalculatePath; false for an invalid path, a path over
    // another mesh, or an agent off the mesh.
    bool SetPath(const NavMeshPath& path);
    // Forgets the path; the agent slows to a halt where it is.
    void ResetPath();
    bool hasPath() const;
    // Complete without a path (nothing is left to reach); Invalid when a re-plan after a mesh
    // change found no way at all.
    NavMeshPathStatus pathStatus() const;
    // Puts the agent at the mesh point nearest to `position` (within 5 world units) at rest;
    // with a path it plans on from there to the same destination. False when no mesh is near.
    bool Warp(Vec2 position);
    // The agent's own position (world x/y); the object's position while off the mesh.
    Vec2 nextPosition() const;
    Vec2 velocity() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class detail::NavSystem;
    void PushParams();

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float radius_ = 0.5f;
    int priority_ = 50;
    ObstacleAvoidanceType quality_ = ObstacleAvoidanceType::HighQuality;
    bool autoBraking_ = true;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool stopped_ = false;
    Vec2 destination_{};

    // Place in the navigation system while enabled.
    bool registered_ = false;
    uint32_t instance_ = 0;  // the mesh it stands on, 0 when off the mesh
    int slot_ = -1;
    float worldRadius_ = 0.5f;
};

}  // namespace engine

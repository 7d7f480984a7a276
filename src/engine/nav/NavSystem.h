#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshInstance.h"

// The navigation state of the running runtime: the added meshes in the order they were
// added, the enabled agents and carving obstacles, and the data loaded by path. It is made on
// first use, hooks itself into the runtime's fixed step, and goes away with the runtime, so
// each runtime starts with no navigation at all.
namespace engine {
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace engine

namespace engine::detail {

class NavSystem {
  public:
    static NavSystem& Get();
    ~NavSystem();
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    // --- data ---
    uint32_t AddData(std::shared_ptr<const NavMeshData> data);
    void RemoveData(uint32_t id);
    NavMeshInstance* Instance(uint32_t id);
    std::shared_ptr<const NavMeshData> CachedData(std::string_view path) const;
    void CacheData(std::string path, std::shared_ptr<const NavMeshData> data);

    // --- queries ---
    // Carves every pending obstacle change.
    void Flush();
    // The mesh with the polygon nearest to p (navigation coordinates) within its placement
    // extents; the first added wins a tie.
    NavMeshInstance* Nearest(const float* p, dtPolyRef* ref, float* nearest);
    bool CalculatePath(Vec2 from, Vec2 to, NavMeshPath& path);
    bool SamplePosition(Vec2 point, NavMeshHit& hit, float maxDistance);
    void SetAvoidanceInterval(int steps);
    int avoidanceInterval() const { return avoidanceInterval_; }

    // --- agents ---
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void PushParams(NavMeshAgent& agent);
    CrowdAgent* CrowdAgentOf(const NavMeshAgent& agent);
    bool Place(NavMeshAgent& agent, Vec2 at);
    bool SetDestination(NavMeshAgent& agent, Vec2 target);
    bool SetPath(NavMeshAgent& agent, const NavMeshPath& path);
    void ResetPath(NavMeshAgent& agent);

    // --- obstacles ---
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    void ObstacleChanged(NavMeshObstacle& obstacle);

    // The fixed step of dt game seconds: carves what moved or changed, moves every crowd,
    // then the objects that follow their agents.
    void Step(float dt);

  private:
    NavSystem() = default;
    friend struct NavSystemAccess;
    struct ObstacleRecord {
        NavMeshObstacle* owner;
        NavObstacleShape shape;
        uint64_t seenStamp = 0;  // the object's world stamp when shape was last found current
        bool dirty = true;
        std::vector<std::pair<uint32_t, dtObstacleRef>> refs;
    };
    void Carve(ObstacleRecord& record);
    void FlushObstacles(bool followMoves);
    void Unplace(NavMeshAgent& agent);
    CrowdAgentParams ParamsOf(const NavMeshAgent& agent) const;
    // Puts an agent whose polygon went stale back onto the mesh; false when none is near.
    bool Revalidate(NavMeshInstance& inst, CrowdAgent& a);

    std::vector<std::unique_ptr<NavMeshInstance>> instances_;
    uint32_t nextId_ = 1;
    std::map<std::string, std::shared_ptr<const NavMeshData>, std::less<>> cache_;
    std::vector<NavMeshAgent*> agents_;  // enabled agents, in the order they were enabled
    std::vector<ObstacleRecord> obstacles_;
    bool obstaclesDirty_ = false;
    int avoidanceInterval_ = NavMesh::kDefaultAvoidanceInterval;
    std::vector<dtPolyRef> buffer_ = std::vector<dtPolyRef>(NavCrowd::kMaxPath);
};

}  // namespace engine::detail

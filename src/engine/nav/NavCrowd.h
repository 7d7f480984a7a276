#pragma once

#include <DetourLocalBoundary.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>

#include <cstdint>
#include <memory>
#include <vector>

// The crowd of one added navigation mesh: moves its agents along their path corridors with
// local avoidance, one fixed step at a time. It is built from DetourCrowd's parts (path
// corridor, local boundary, obstacle avoidance) rather than dtCrowd itself,
// because the game's agents need what dtCrowd cannot give: avoidance priorities, switching
// braking at the goal off, a path planned at once so that its status is known in the same
// call, and avoidance that is sampled for a rotating share of the agents each step (the
// others keep the steering correction they were last given). Neighbours are found through a
// grid bucketed by agent centre, which finds the true nearest ones and costs a fraction of
// dtCrowd's proximity grid; together they keep a thousand agents within the frame budget.
//
// Agents are updated in slot order and every choice is made in that order, so the same
// calls give the same positions bit for bit.
namespace engine::detail {

class NavMeshInstance;

enum class CrowdPathStatus : uint8_t { Complete, Partial, Invalid };

// The sampling pattern of an avoidance quality (0 none, 1 low, 2 medium, 3 good, 4 high): more
// divisions, rings and refinement passes sample more candidate velocities.
const dtObstacleAvoidanceParams& AvoidanceParams(int quality);

struct CrowdAgentParams {
    float radius = 0.5f;  // world units
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.0f;
    int priority = 50;  // 0 most important .. 99 least; agents avoid only those at or below their own number
    int quality = 4;    // obstacle avoidance: 0 none, 1 low .. 4 high
    bool autoBraking = true;
};

// Where a straight path ends: the target put onto the boundary of the path's last polygon,
// kept while the polygon, the target and the mesh stay the same.
struct PathEnd {
    dtPolyRef ref = 0;
    float target[3] = {0, 0, 0};
    float clamped[3] = {0, 0, 0};
    uint64_t at = 0;  // the mesh version + 1 it was found under (0: none)
};

// What a straight path's funnel found after its first corner. The funnel starts afresh at
// that corner, so what follows hangs only on the corner, the points found so far, the
// polygons it reads beyond the corner and, when it gets there, the path's end: while those
// stay the same, so does the rest of the path, however the agent moved towards the corner.
struct FunnelTail {
    static constexpr int kMaxPoints = 4;
    uint64_t at = 0;  // the mesh version + 1 it was found under (0: none)
    int maxCount = 0;
    int last = 0;  // the path's last point when the funnel started afresh
    float apex[3] = {0, 0, 0};
    float lastVert[3] = {0, 0, 0};
    unsigned char lastFlag = 0;
    dtPolyRef lastRef = 0;
    std::vector<dtPolyRef> read;  // the polygons after the corner's, as far as the funnel went
    bool reachedEnd = false;      // it went to the path's end, which was `end`
    float end[3] = {0, 0, 0};
    // The answer: the path's points from `last` on.
    int count = 0;
    float verts[kMaxPoints * 3] = {};
    unsigned char flags[kMaxPoints] = {};
    dtPolyRef refs[kMaxPoints] = {};
};

struct CrowdAgent {
    static constexpr int kMaxNeighbours = 6;
    static constexpr int kMaxCorners = 4;

    // What the walks over all agents read (the flags, the motion, the neighbours, the
    // corridor) comes first, in the record's first three cache lines.
    bool active = false;
    bool onMesh = true;     // false while no polygon lies under the agent
    bool arriving = false;  // reaches the end of its path in this step
    bool hasPath = false;
    bool stopped = false;
    bool replan = false;  // the corridor went stale and waits for a new plan
    // The mesh version + 1 under which every polygon of the corridor, and of the boundary,
    // is known to be valid (0: not known). Queries under one version only ever add valid
    // polygons, so the checks for stale ones are passed over until the mesh changes.
    uint64_t corridorValidAt = 0;
    float pos[3] = {0, 0, 0};
    float vel[3] = {0, 0, 0};   // actual velocity
    float dvel[3] = {0, 0, 0};  // desired velocity along the path
    float nvel[3] = {0, 0, 0};  // desired velocity after avoidance
    CrowdAgentParams params;
    // The nearest agents, looked for again at each avoidance sample.
    int nneis = 0;
    int neis[kMaxNeighbours] = {};
    dtPathCorridor corridor;

    float desiredSpeed = 0;
    float togo = -1;  // distance left along the path when its end is in sight, else -1
    CrowdPathStatus status = CrowdPathStatus::Complete;
    float goal[3] = {0, 0, 0};  // the destination asked for (re-plans aim here)
    uint64_t boundaryValidAt = 0;
    dtLocalBoundary boundary;

    float cornerVerts[kMaxCorners * 3] = {};
    unsigned char cornerFlags[kMaxCorners] = {};
    dtPolyRef cornerPolys[kMaxCorners] = {};
    int ncorners = 0;
    PathEnd cornersEnd;
    FunnelTail cornersTail;

    float neiDist[kMaxNeighbours] = {};  // the squared distances to the neighbours
    bool neisValid = false;

    // The last sampled avoidance as a turn and a speed factor of the desired velocity.
    float avoidCos = 1, avoidSin = 0, avoidScale = 1;
    bool avoidValid = false;
};

class NavCrowd {
  public:
    static constexpr int kMaxPath = 512;  // polygons a corridor holds

    NavCrowd(NavMeshInstance& mesh, dtNavMeshQuery& query, const dtQueryFilter& filter);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Adds an agent standing at pos on polygon ref; answers its slot.
    int Add(const float* pos, dtPolyRef ref, const CrowdAgentParams& params);
    void Remove(int slot);
    CrowdAgent& agent(int slot) { return *slots_[static_cast<size_t>(slot)]; }
    const CrowdAgent& agent(int slot) const { return *slots_[static_cast<size_t>(slot)]; }
    void SetParams(int slot, const CrowdAgentParams& params);

    // Gives the agent a corridor that starts at its own polygon; goal is what re-plans aim at.
    void SetCorridor(int slot, const float* goal, const float* end, const dtPolyRef* polys, int npolys,
                     CrowdPathStatus status);
    void ResetPath(int slot);
    // Moves the agent to pos on ref at once, at rest; its path is planned anew from there.
    void Teleport(int slot, const float* pos, dtPolyRef ref);

    // One step of dt seconds for every agent.
    void Update(float dt);

    // Avoidance is sampled for each agent every `steps` steps (1: every step).
    void SetAvoidanceInterval(int steps) { avoidanceInterval_ = steps < 1 ? 1 : steps; }
    int avoidanceInterval() const { return avoidanceInterval_; }
    size_t activeCount() const { return activeCount_; }
    // Takes the plain routes of the step instead of the shortcuts that give the same answers
    // (the neighbour search, ...); kept to compare the two against each other.
    void SetPlain(bool plain) { plain_ = plain; }

    // The corridor's next corners (at most CrowdAgent::kMaxCorners), bit for bit as
    // dtPathCorridor::findCorners finds them, with the portals between its polygons read
    // from a table kept for this mesh instead of from the mesh's links each time.
    // `end`, when given, keeps the corridor's end between calls.
    // `tail`, when given, keeps what the funnel found after the first corner between calls.
    int FindCorners(dtPathCorridor& corridor, float* verts, unsigned char* flags, dtPolyRef* polys,
                    PathEnd* end = nullptr, FunnelTail* tail = nullptr);
    // The straight path of dtNavMeshQuery::findStraightPath (no crossings asked for) over the
    // same table; false where the mesh's own answer is needed (a polygon gone, an off-mesh
    // link, bad input).
    bool StraightPath(const float* startPos, const float* endPos, const dtPolyRef* path, int pathSize,
                      float* verts, unsigned char* flags, dtPolyRef* refs, int* count, int maxCount,
                      PathEnd* endCache = nullptr, FunnelTail* tail = nullptr);

    // dtNavMeshQuery::closestPointOnPolyBoundary's answer, found sooner for a point inside.
    bool ClosestOnPolyBoundary(dtPolyRef ref, const float* pos, float* closest);

  private:
    // The portal from polygon `from` into its neighbour `to`; false when they are not linked
    // or either is an off-mesh link.
    bool PortalOf(dtPolyRef from, dtPolyRef to, float* left, float* right);
    void ClearPortals();  // empties the portal table and marks it as of the mesh's version
    // Asks ahead for the first `bytes` of slot s's record, and with `path` set for the first
    // polygons of its corridor too (nothing past the last slot).
    void Ahead(size_t s, size_t bytes, bool path = false) const;
    void Replan(CrowdAgent& a);
    void CheckPath(CrowdAgent& a, int& replanBudget);
    // Puts an agent whose ground went back on the mesh and marks a stale corridor for a re-plan.
    void CheckCorridor(CrowdAgent& a);
    void BuildGrid();
    void FindNeighbours(int slot, CrowdAgent& a);
    void FindNeighboursPlain(int slot, CrowdAgent& a);  // every cell of the range, in row order
    // dtPathCorridor::movePosition's answer, found sooner when the agent stays on its first
    // polygon and that polygon is flat.
    void MovePosition(CrowdAgent& a);
    void Steer(CrowdAgent& a, float dt);
    void Avoid(CrowdAgent& a, bool sample);
    void ResolveCollisions();
    void ResolveCollisionsPlain();  // every neighbour looked at again in every iteration

    NavMeshInstance& mesh_;
    dtNavMeshQuery& query_;
    const dtQueryFilter& filter_;
    std::vector<std::unique_ptr<CrowdAgent>> slots_;
    std::vector<int> freeSlots_;  // kept sorted high to low, so the lowest slot is reused first
    size_t activeCount_ = 0;
    dtObstacleAvoidanceQuery* avoidance_ = nullptr;
    // Agents bucketed by the grid cell of their centre; cells are as wide as the largest
    // neighbour range, so a query looks at three by three cells at most.
    float gridCell_ = 1;
    int gridX_ = 0, gridY_ = 0, gridW_ = 0, gridH_ = 0;
    struct GridItem {
        float x, z;
        int slot;
    };
    std::vector<int> cellStart_;       // gridW_ × gridH_ + 1 offsets into cellItems_
    std::vector<GridItem> cellItems_;  // agents cell by cell, in slot order within a cell
    std::vector<int> cellOf_;          // per slot, or -1
    std::vector<int> cellNext_;
    struct Body {
        float x, z, radius;
        int priority;
        bool live;  // active and on the mesh
    };
    std::vector<Body> bodies_;  // per slot, for the collision pushes
    struct Push {
        int other;
        float rr, share;     // the sum of the two radii; how much of the overlap is made room for
        float sideX, sideZ;  // where to step aside when the two stand on the same spot
    };
    std::vector<int> live_;       // the slots of active agents on the mesh
    std::vector<Push> pushes_;    // who may push each live agent, in neighbour order
    std::vector<int> pushStart_;  // live_.size() + 1 offsets into pushes_
    std::vector<float> disp_;     // each live agent's push in the current iteration
    uint64_t step_ = 0;
    int avoidanceInterval_ = 1;
    bool plain_ = false;
    std::vector<dtPolyRef> planBuffer_;
    // Portals between linked polygons, an open-addressed table by polygon pair. Portals hang
    // on the mesh alone, so every agent on the same road shares them; the table is emptied
    // when the mesh rebuilds tiles (the version it was filled under changes).
    struct Portal {
        dtPolyRef from = 0, to = 0;  // from == 0: an empty entry
        float left[3], right[3];
    };
    std::vector<Portal> portals_;
    size_t portalCount_ = 0;
    uint64_t portalVersion_ = 0;
};

}  // namespace engine::detail

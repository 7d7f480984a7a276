/*
 * Holds the added meshes, the agents and the obstacles, and answers the calls made on them. An
 * agent refers to its mesh by id, with 0 for none, and to its place in that mesh's crowd by slot.
 * Obstacle changes are marked or queued when they happen; path, sampling and placement calls and
 * each step flush them first, so they work on carved ground. Step then moves the crowds and copies
 * the results to the game objects. Planned paths pass through the shared buffer_, which the next
 * plan overwrites.
 */
#include "engine/nav/NavSystem.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/nav/NavCoords.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"

namespace engine::detail {
namespace {

constexpr int kMaxCorners = 256;

std::unique_ptr<NavSystem> gSystem;

// Lives in the runtime's fixed-step hook; the runtime drops its hooks last when it goes, and
// the navigation state goes with it.
struct RuntimeBond {
    ~RuntimeBond() { gSystem.reset(); }
};

}  // namespace

struct NavSystemAccess {
    static NavSystem* Make() { return new NavSystem(); }
};

NavSystem& NavSystem::Get() {
    if (!gSystem) {
        Runtime* rt = Runtime::Current();
        assert(rt && "navigation needs a running runtime");
        gSystem.reset(NavSystemAccess::Make());
        auto bond = std::make_shared<RuntimeBond>();
        // The lambda never uses bond; holding it ties the system's life to the hook, so dropping
        // the hook destroys the system.
        rt->AddHook(FramePhase::FixedStep, [bond] {
            if (gSystem) gSystem->Step(static_cast<float>(Time::fixedDeltaTime()));
        });
    }
    return *gSystem;
}

// The components may outlive the system; with registered_ cleared, an obstacle's later OnDisable
// or destructor no longer calls back into it.
NavSystem::~NavSystem() {
    for (NavMeshAgent* a : agents_) {
        a->registered_ = false;
        a->instance_ = 0;
        a->slot_ = -1;
    }
    for (auto& r : obstacles_) r.owner->registered_ = false;
}

// --- data ---

uint32_t NavSystem::AddData(std::shared_ptr<const NavMeshData> data) {
    if (!data) {
        LogError("NavMesh.AddNavMeshData: no navigation data");
        return 0;
    }
    std::string error;
    const uint32_t id = nextId_++;
    auto inst = NavMeshInstance::Create(id, data, error);
    if (!inst) {
        LogError("NavMesh.AddNavMeshData: '" + data->name() + "' cannot be added: " + error);
        return 0;
    }
    inst->crowd().SetAvoidanceInterval(avoidanceInterval_);
    NavMeshInstance& added = *inst;
    instances_.push_back(std::move(inst));
    for (auto& r : obstacles_) {
        // A dirty record has a stale or unset shape; the next FlushObstacles carves it into the
        // meshes it overlaps, this one included.
        if (r.dirty || !added.Overlaps(r.shape)) continue;
        if (dtObstacleRef ref = added.AddObstacle(r.shape)) r.refs.emplace_back(id, ref);
    }
    added.Flush();
    // Only agents without a mesh are placed; the others stay where they are even if the new mesh
    // is nearer.
    for (NavMeshAgent* a : agents_)
        if (!a->instance_) Place(*a, a->gameObject().position().xy());
    return id;
}

void NavSystem::RemoveData(uint32_t id) {
    auto it = std::find_if(instances_.begin(), instances_.end(), [&](auto& p) { return p->id() == id; });
    if (it == instances_.end()) return;
    // The crowd and the tile cache go with the instance, so agents and obstacle records just
    // forget it instead of being removed from it one by one. The agents stay in agents_, and a
    // later AddData can place them again.
    for (NavMeshAgent* a : agents_) {
        if (a->instance_ != id) continue;
        a->instance_ = 0;
        a->slot_ = -1;
    }
    for (auto& r : obstacles_) std::erase_if(r.refs, [&](const auto& ref) { return ref.first == id; });
    instances_.erase(it);
}

NavMeshInstance* NavSystem::Instance(uint32_t id) {
    if (!id) return nullptr;
    for (auto& p : instances_)
        if (p->id() == id) return p.get();
    return nullptr;
}

std::shared_ptr<const NavMeshData> NavSystem::CachedData(std::string_view path) const {
    auto it = cache_.find(path);
    return it == cache_.end() ? nullptr : it->second;
}

void NavSystem::CacheData(std::string path, std::shared_ptr<const NavMeshData> data) {
    cache_[std::move(path)] = std::move(data);
}

// --- queries ---

void NavSystem::Flush() {
    FlushObstacles(false);
}

NavMeshInstance* NavSystem::Nearest(const float* p, dtPolyRef* ref, float* nearest) {
    NavMeshInstance* best = nullptr;
    float bestD = 0;
    for (auto& inst : instances_) {
        dtPolyRef r = 0;
        float n[3];
        if (!inst->Nearest(p, inst->PlacementExtents(), &r, n)) continue;
        const float d = dtVdist2DSqr(p, n);
        // The mesh added first wins a tie, as where two meshes overlap and both give distance 0.
        // ref and nearest are written only for a new best, so they stay untouched when no mesh is
        // in reach.
        if (best && d >= bestD) continue;
        best = inst.get();
        bestD = d;
        *ref = r;
        dtVcopy(nearest, n);
    }
    return best;
}

bool NavSystem::CalculatePath(Vec2 from, Vec2 to, NavMeshPath& path) {
    path.Clear();
    Flush();
    float start[3], goal[3], startPt[3], end[3];
    ToNav(from, start);
    ToNav(to, goal);
    dtPolyRef startRef = 0;
    // The mesh nearest the start decides: planning stays on it, and a goal within reach of another
    // mesh only gives no path.
    NavMeshInstance* inst = Nearest(start, &startRef, startPt);
    if (!inst) return false;
    int n = 0;
    const CrowdPathStatus st =
        inst->PlanPath(startRef, startPt, goal, buffer_.data(), &n, static_cast<int>(buffer_.size()), end);
    if (st == CrowdPathStatus::Invalid) return false;
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int ncorners = 0;
    if (!inst->crowd().StraightPath(startPt, end, buffer_.data(), n, corners, flags, refs, &ncorners,
                                    kMaxCorners))
        inst->query().findStraightPath(startPt, end, buffer_.data(), n, corners, nullptr, nullptr, &ncorners,
                                       kMaxCorners);
    path.status_ =
        st == CrowdPathStatus::Complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    path.corners_.reserve(static_cast<size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i) path.corners_.push_back(FromNav(&corners[i * 3]));
    path.instance_ = inst->id();
    // Copied because buffer_ is shared. SetPath checks these references later and, if they no
    // longer serve, plans anew to goal_, the point asked for rather than the one reached.
    path.polys_.assign(buffer_.begin(), buffer_.begin() + n);
    path.goal_ = to;
    path.end_ = FromNav(end);
    return true;
}

bool NavSystem::SamplePosition(Vec2 point, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    // Written this way round so that a NaN distance is refused too.
    if (!(maxDistance > 0)) return false;
    Flush();
    float p[3];
    ToNav(point, p);
    const float ext[3] = {maxDistance, 2.0f, maxDistance};
    for (auto& inst : instances_) {
        dtPolyRef ref = 0;
        float n[3];
        if (!inst->Nearest(p, ext, &ref, n)) continue;
        const float d = std::sqrt(dtVdist2DSqr(p, n));
        // The search box reaches further at its corners than the distance asked for: with 3, a
        // point 3 by 3 away is 4.24 off and is dropped.
        if (d > maxDistance || d >= hit.distance) continue;
        hit.hit = true;
        hit.distance = d;
        hit.position = FromNav(n);
    }
    return hit.hit;
}

void NavSystem::SetAvoidanceInterval(int steps) {
    avoidanceInterval_ = std::max(1, steps);
    for (auto& inst : instances_) inst->crowd().SetAvoidanceInterval(avoidanceInterval_);
}

// --- agents ---

CrowdAgentParams NavSystem::ParamsOf(const NavMeshAgent& agent) const {
    CrowdAgentParams p;
    p.radius = agent.worldRadius_;
    p.maxSpeed = agent.speed_;
    p.maxAcceleration = agent.acceleration_;
    p.priority = agent.priority_;
    p.quality = static_cast<int>(agent.quality_);
    p.autoBraking = agent.autoBraking_;
    return p;
}

void NavSystem::AddAgent(NavMeshAgent& agent) {
    // Registered even when no mesh is in reach, so that a mesh added later can take the agent in.
    agent.registered_ = true;
    agents_.push_back(&agent);
    if (!Place(agent, agent.gameObject().position().xy()) && !instances_.empty())
        LogInfo("Navigation agent '" + agent.gameObject().Path() +
                "' is not within reach of a navigation mesh");
}

void NavSystem::RemoveAgent(NavMeshAgent& agent) {
    Unplace(agent);
    std::erase(agents_, &agent);
    agent.registered_ = false;
}

void NavSystem::Unplace(NavMeshAgent& agent) {
    if (NavMeshInstance* inst = Instance(agent.instance_)) inst->crowd().Remove(agent.slot_);
    agent.instance_ = 0;
    agent.slot_ = -1;
}

void NavSystem::PushParams(NavMeshAgent& agent) {
    if (NavMeshInstance* inst = Instance(agent.instance_))
        inst->crowd().SetParams(agent.slot_, ParamsOf(agent));
}

CrowdAgent* NavSystem::CrowdAgentOf(const NavMeshAgent& agent) {
    NavMeshInstance* inst = Instance(agent.instance_);
    return inst ? &inst->crowd().agent(agent.slot_) : nullptr;
}

// Makes sure the agent stands on an existing polygon, since a rebuild may have replaced its own.
// If it did, the agent moves to the nearest ground within the recovery reach, its corridor shrinks
// to that one polygon, and the boundary kept from the old place is reset. Only the first polygon
// is checked, not the rest of the corridor. False, with the agent left as it was, when no ground
// is near enough.
bool NavSystem::Revalidate(NavMeshInstance& inst, CrowdAgent& a) {
    dtPolyRef first = a.corridor.getFirstPoly();
    if (first && inst.query().isValidPolyRef(first, &inst.filter())) return true;
    dtPolyRef ref = 0;
    float n[3];
    if (!inst.Nearest(a.pos, inst.RecoveryExtents(), &ref, n)) return false;
    dtVcopy(a.pos, n);
    a.corridor.reset(ref, n);
    a.boundary.reset();
    a.boundaryValidAt = 0;
    return true;
}

// Puts the agent on the mesh nearest to the given point. On its current mesh it is teleported
// within its slot; on another it gets a new slot and, if it had a path, a new plan to the old
// goal. False, with the agent left as it was, when no mesh is in reach.
bool NavSystem::Place(NavMeshAgent& agent, Vec2 at) {
    Flush();
    float p[3], nearest[3];
    ToNav(at, p);
    dtPolyRef ref = 0;
    NavMeshInstance* inst = Nearest(p, &ref, nearest);
    if (!inst) return false;
    const Vec3 s = agent.gameObject().lossyScale();
    agent.worldRadius_ = agent.radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
    if (agent.instance_ == inst->id()) {
        inst->crowd().SetParams(agent.slot_, ParamsOf(agent));
        inst->crowd().Teleport(agent.slot_, nearest, ref);
        return true;
    }
    // This points into the crowd the agent may be about to leave, so the goal is copied out before
    // Unplace gives up the slot.
    CrowdAgent* old = CrowdAgentOf(agent);
    const bool hadPath = old && old->hasPath;
    float goal[3];
    if (old) dtVcopy(goal, old->goal);
    Unplace(agent);
    const int slot = inst->crowd().Add(nearest, ref, ParamsOf(agent));
    agent.instance_ = inst->id();
    agent.slot_ = slot;
    CrowdAgent& a = inst->crowd().agent(slot);
    a.stopped = agent.stopped_;
    if (hadPath) {
        int n = 0;
        float end[3];
        const CrowdPathStatus st =
            inst->PlanPath(ref, nearest, goal, buffer_.data(), &n, static_cast<int>(buffer_.size()), end);
        if (st != CrowdPathStatus::Invalid) inst->crowd().SetCorridor(slot, goal, end, buffer_.data(), n, st);
    }
    return true;
}

bool NavSystem::SetDestination(NavMeshAgent& agent, Vec2 target) {
    NavMeshInstance* inst = Instance(agent.instance_);
    if (!inst) return false;
    Flush();
    CrowdAgent& a = inst->crowd().agent(agent.slot_);
    // Planning starts from the corridor's first polygon, which must be valid. A failed plan leaves
    // the corridor and destination_ as they were, unless this call had to reset the corridor.
    if (!Revalidate(*inst, a)) return false;
    float goal[3], end[3];
    ToNav(target, goal);
    int n = 0;
    const CrowdPathStatus st = inst->PlanPath(a.corridor.getFirstPoly(), a.pos, goal, buffer_.data(), &n,
                                              static_cast<int>(buffer_.size()), end);
    if (st == CrowdPathStatus::Invalid) return false;
    inst->crowd().SetCorridor(agent.slot_, goal, end, buffer_.data(), n, st);
    agent.destination_ = target;
    return true;
}

bool NavSystem::SetPath(NavMeshAgent& agent, const NavMeshPath& path) {
    NavMeshInstance* inst = Instance(agent.instance_);
    // Polygon references have meaning only on the mesh they were taken from, so a path planned on
    // another instance is refused.
    if (!inst || path.status_ == NavMeshPathStatus::PathInvalid || path.polys_.empty() ||
        path.instance_ != inst->id())
        return false;
    Flush();
    CrowdAgent& a = inst->crowd().agent(agent.slot_);
    if (!Revalidate(*inst, a)) return false;
    const dtQueryFilter& filter = inst->filter();
    dtNavMeshQuery& query = inst->query();
    float goal[3], end[3];
    ToNav(path.goal_, goal);
    ToNav(path.end_, end);

    // Follow the path from the agent's own polygon on. When the agent does not stand on it, or
    // the mesh changed since it was planned, the agent plans to the same end from where it is.
    bool usable = true;
    // One stale polygon is enough to discard the stored route, even if the agent has already
    // passed it.
    for (unsigned int ref : path.polys_)
        if (!query.isValidPolyRef(ref, &filter)) usable = false;
    auto at = std::find(path.polys_.begin(), path.polys_.end(), a.corridor.getFirstPoly());
    if (!usable || at == path.polys_.end()) {
        int n = 0;
        const CrowdPathStatus st = inst->PlanPath(a.corridor.getFirstPoly(), a.pos, goal, buffer_.data(), &n,
                                                  static_cast<int>(buffer_.size()), end);
        if (st == CrowdPathStatus::Invalid) return false;
        inst->crowd().SetCorridor(agent.slot_, goal, end, buffer_.data(), n, st);
        agent.destination_ = path.goal_;
        return true;
    }
    // Paths come from a buffer of the corridor's own capacity, so they always fit.
    std::vector<dtPolyRef> polys(at, path.polys_.end());
    const CrowdPathStatus st = path.status_ == NavMeshPathStatus::PathComplete ? CrowdPathStatus::Complete
                                                                               : CrowdPathStatus::Partial;
    inst->crowd().SetCorridor(agent.slot_, goal, end, polys.data(), static_cast<int>(polys.size()), st);
    agent.destination_ = path.goal_;
    return true;
}

void NavSystem::ResetPath(NavMeshAgent& agent) {
    if (NavMeshInstance* inst = Instance(agent.instance_)) inst->crowd().ResetPath(agent.slot_);
}

// --- obstacles ---

void NavSystem::AddObstacle(NavMeshObstacle& obstacle) {
    obstacle.registered_ = true;
    obstacles_.push_back(ObstacleRecord{&obstacle, {}, 0, true, {}});
    obstaclesDirty_ = true;
}

void NavSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    auto it =
        std::find_if(obstacles_.begin(), obstacles_.end(), [&](auto& r) { return r.owner == &obstacle; });
    if (it != obstacles_.end()) {
        for (auto& [id, ref] : it->refs)
            if (NavMeshInstance* inst = Instance(id)) inst->RemoveObstacle(ref);
        obstacles_.erase(it);
    }
    obstacle.registered_ = false;
    obstaclesDirty_ = true;
}

void NavSystem::ObstacleChanged(NavMeshObstacle& obstacle) {
    for (auto& r : obstacles_)
        if (r.owner == &obstacle) r.dirty = true;
    obstaclesDirty_ = true;
}

// Takes the old footprint out of the meshes it was cut into, then cuts the current one. A mesh
// that answers 0 is not listed in refs, so nothing is removed from it later. The stored shape and
// stamp are what FlushObstacles compares against to notice a move.
void NavSystem::Carve(ObstacleRecord& r) {
    for (auto& [id, ref] : r.refs)
        if (NavMeshInstance* inst = Instance(id)) inst->RemoveObstacle(ref);
    r.refs.clear();
    r.shape = r.owner->WorldShape();
    r.seenStamp = r.owner->gameObject().worldStamp();
    for (auto& inst : instances_) {
        if (!inst->Overlaps(r.shape)) continue;
        if (dtObstacleRef ref = inst->AddObstacle(r.shape)) r.refs.emplace_back(inst->id(), ref);
    }
    r.dirty = false;
}

void NavSystem::FlushObstacles(bool followMoves) {
    if (followMoves) {
        // An obstacle whose object's world stamp is the one last seen has not moved since.
        for (auto& r : obstacles_) {
            if (r.dirty) continue;
            const uint64_t stamp = r.owner->gameObject().worldStamp();
            // A stamp of 0 never counts as unmoved; the footprint is compared instead.
            if (stamp != 0 && stamp == r.seenStamp) continue;
            // The object may have changed while its footprint did not, so no tiles are rebuilt;
            // keeping the new stamp can save the comparison next time.
            if (r.owner->WorldShape() == r.shape) {
                r.seenStamp = r.owner->gameObject().worldStamp();
                continue;
            }
            r.dirty = true;
            obstaclesDirty_ = true;
        }
    }
    if (obstaclesDirty_) {
        for (auto& r : obstacles_)
            if (r.dirty) Carve(r);
        obstaclesDirty_ = false;
    }
    // Runs even when no record was dirty, because RemoveObstacle queues removals directly in the
    // instances.
    for (auto& inst : instances_) inst->Flush();
}

// --- the fixed step ---

void NavSystem::Step(float dt) {
    FlushObstacles(true);
    for (auto& inst : instances_) inst->crowd().Update(dt);
    for (NavMeshAgent* agent : agents_) {
        if (!agent->updatePosition_ && !agent->updateRotation_) continue;
        const CrowdAgent* a = CrowdAgentOf(*agent);
        if (!a) continue;
        GameObject& obj = agent->gameObject();
        // The crowd's axes 0 and 2 are world x and y; the object keeps its own z.
        if (agent->updatePosition_) obj.SetPosition({a->pos[0], a->pos[2], obj.position().z});
        if (agent->updateRotation_) {
            const float vx = a->vel[0], vy = a->vel[2];
            // Below a speed of 0.001 the object keeps its facing, as the velocity gives no steady
            // direction; its position is already written.
            if (vx * vx + vy * vy < 1e-6f) continue;
            const float current = obj.rotation();
            float turn = std::atan2(vy, vx) * kRadToDeg - current;
            // Takes the shorter way round: from 170 to -170 the difference of -340 becomes 20.
            turn = std::remainder(turn, 360.0f);
            // At 120 degrees a second and a step of 0.02 seconds the object turns by at most 2.4
            // degrees.
            const float most = agent->angularSpeed_ * dt;
            obj.SetRotation(current + std::clamp(turn, -most, most));
        }
    }
}

}  // namespace engine::detail

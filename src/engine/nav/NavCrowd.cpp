/*
 * Moves a crowd of agents over a Detour navigation mesh, one step per Update. A step repairs
 * corridors the mesh has outgrown, buckets the agents into a grid, works out each agent's
 * neighbours, walls, corners and velocity, then moves them all, pushes overlapping ones apart and
 * puts them back on the surface. The phases run in that order because each reads what the one
 * before left in the agents' records. Cached results carry the mesh version plus one, so a changed
 * mesh makes them stale. Where plain_ is set, the longer and simpler routes are taken instead of
 * the quick ones.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/Prefetch.h"
#include "engine/nav/NavMeshInstance.h"

namespace engine::detail {
namespace {

constexpr float kCollisionRangeFactor = 12.0f;    // neighbours and walls are looked for within radius × this
constexpr float kPathOptimizationFactor = 30.0f;  // shortcuts are looked for within radius × this
constexpr int kCollisionIterations = 4;
constexpr float kCollisionResolveFactor = 0.7f;
constexpr int kCheckLookAhead = 10;        // corridor polygons checked for staleness each step
constexpr int kReplansPerStep = 16;        // stale corridors re-planned per step; the rest wait a step
constexpr size_t kPortalTableSize = 8192;  // a power of two; emptied when half full
// How far ahead the walks over the agents ask for the records they read: the short walks,
// which read only the first cache lines, far ahead; the long one, which reads all, the next.
constexpr size_t kAheadShort = 8;
constexpr size_t kHotBytes = 192;  // the first three cache lines of a record

// The mask at the end keeps only the low bits, which is why the table size must be a power of two;
// the multiplications and shifts before it let the high bits of both references reach them.
inline size_t PortalHash(dtPolyRef from, dtPolyRef to) {
    uint64_t h = (static_cast<uint64_t>(from) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(to);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h) & (kPortalTableSize - 1);
}

// Height, at index 1, is left out: distances between agents are taken on the x/z plane.
inline float Dist2DSqr(const float* a, const float* b) {
    float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}

inline float Len2D(const float* v) {
    return std::sqrt(v[0] * v[0] + v[2] * v[2]);
}

}  // namespace

// The table is built on the first call and lives as long as the program, so the reference stays
// valid. The levels differ only in how densely velocities are sampled.
const dtObstacleAvoidanceParams& AvoidanceParams(int quality) {
    struct Table {
        dtObstacleAvoidanceParams levels[5];
    };
    static const Table table = [] {
        Table t{};
        const unsigned char divs[5] = {5, 5, 5, 7, 7};
        const unsigned char rings[5] = {2, 2, 2, 2, 3};
        const unsigned char depth[5] = {1, 1, 2, 3, 3};
        for (int i = 0; i < 5; ++i) {
            dtObstacleAvoidanceParams& p = t.levels[i];
            p.velBias = 0.4f;
            p.weightDesVel = 2.0f;
            p.weightCurVel = 0.75f;
            p.weightSide = 0.75f;
            p.weightToi = 2.5f;
            p.horizTime = 2.5f;
            p.gridSize = 33;
            p.adaptiveDivs = divs[i];
            p.adaptiveRings = rings[i];
            p.adaptiveDepth = depth[i];
        }
        return t;
    }();
    // Out-of-range qualities take the nearest level: 7 gives level 4 and -1 gives level 0.
    return table.levels[std::clamp(quality, 0, 4)];
}

NavCrowd::NavCrowd(NavMeshInstance& mesh, dtNavMeshQuery& query, const dtQueryFilter& filter)
    : mesh_(mesh), query_(query), filter_(filter), planBuffer_(kMaxPath), portals_(kPortalTableSize) {
    // The query holds at most kMaxNeighbours circles and 8 wall segments; Detour ignores what is
    // added beyond that.
    avoidance_ = dtAllocObstacleAvoidanceQuery();
    avoidance_->init(CrowdAgent::kMaxNeighbours, 8);
}

NavCrowd::~NavCrowd() {
    dtFreeObstacleAvoidanceQuery(avoidance_);
}

// Puts an agent on polygon `ref` and answers its slot, which stays its handle until Remove. The
// list of free slots is sorted downwards, so taking its back reuses the lowest: with {7, 4, 2}
// free the new agent gets 2. This keeps the live agents packed towards the front of slots_, which
// every walk goes through.
int NavCrowd::Add(const float* pos, dtPolyRef ref, const CrowdAgentParams& params) {
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(slots_.size());
        auto a = std::make_unique<CrowdAgent>();
        // init allocates the corridor's path buffer and is done once for a record; a reused slot
        // keeps its buffer and only needs the reset below.
        a->corridor.init(kMaxPath);
        slots_.push_back(std::move(a));
    }
    CrowdAgent& a = *slots_[static_cast<size_t>(slot)];
    a.active = true;
    a.onMesh = true;
    a.params = params;
    a.corridor.reset(ref, pos);
    a.boundary.reset();
    // Zero means never checked. The stamps hold the mesh version plus one, so even version 0 can't
    // be mistaken for it.
    a.corridorValidAt = 0;
    a.boundaryValidAt = 0;
    dtVcopy(a.pos, pos);
    dtVset(a.vel, 0, 0, 0);
    dtVset(a.dvel, 0, 0, 0);
    dtVset(a.nvel, 0, 0, 0);
    a.desiredSpeed = 0;
    a.hasPath = false;
    a.stopped = false;
    a.replan = false;
    a.status = CrowdPathStatus::Complete;
    a.ncorners = 0;
    a.nneis = 0;
    // The caches of the path's end and tail are not cleared here: they compare their own inputs
    // before use, so what an earlier agent of this slot left there doesn't match by accident of
    // the slot.
    a.neisValid = false;
    a.avoidValid = false;
    ++activeCount_;
    return slot;
}

// Only marks the slot free; the record stays allocated for reuse. Other agents' neighbour lists
// may still name the slot, so their readers check that it is live. Removing twice does nothing, or
// the slot would be handed out to two agents.
void NavCrowd::Remove(int slot) {
    CrowdAgent& a = agent(slot);
    if (!a.active) return;
    a.active = false;
    --activeCount_;
    // upper_bound with greater keeps the downward order that Add relies on: 4 goes between 7 and
    // 2.
    freeSlots_.insert(std::upper_bound(freeSlots_.begin(), freeSlots_.end(), slot, std::greater<>()), slot);
}

void NavCrowd::SetParams(int slot, const CrowdAgentParams& params) {
    agent(slot).params = params;
}

// Gives the agent a path planned elsewhere. `goal` is where it wants to go and is kept for later
// replans, while `end` is where these polygons lead. The first polygon should be the one the agent
// stands on, since setCorridor changes the polygons and target but not the position.
void NavCrowd::SetCorridor(int slot, const float* goal, const float* end, const dtPolyRef* polys, int npolys,
                           CrowdPathStatus status) {
    CrowdAgent& a = agent(slot);
    a.corridor.setCorridor(end, polys, npolys);
    // The path counts as checked for the current mesh, so CheckPath leaves it alone until the
    // version changes.
    a.corridorValidAt = mesh_.version() + 1;
    dtVcopy(a.goal, goal);
    a.hasPath = true;
    a.replan = false;
    a.status = status;
    a.ncorners = 0;
}

// The velocity is left as it is: with no path Steer asks for zero, and the agent slows down within
// its acceleration rather than stopping at once.
void NavCrowd::ResetPath(int slot) {
    CrowdAgent& a = agent(slot);
    a.hasPath = false;
    a.replan = false;
    a.status = CrowdPathStatus::Complete;
    a.corridor.reset(a.corridor.getFirstPoly(), a.pos);
    a.ncorners = 0;
}

// Everything that depended on the old place is dropped: velocities, corners, neighbours, walls and
// the remembered avoidance turn. The path's goal survives.
void NavCrowd::Teleport(int slot, const float* pos, dtPolyRef ref) {
    CrowdAgent& a = agent(slot);
    a.corridor.reset(ref, pos);
    a.boundary.reset();
    a.boundaryValidAt = 0;
    dtVcopy(a.pos, pos);
    dtVset(a.vel, 0, 0, 0);
    dtVset(a.dvel, 0, 0, 0);
    dtVset(a.nvel, 0, 0, 0);
    a.desiredSpeed = 0;
    a.ncorners = 0;
    a.nneis = 0;
    a.neisValid = false;
    a.avoidValid = false;
    a.onMesh = true;
    // Must come after the corridor's reset, as Replan starts from its first polygon. This replan
    // happens at once and isn't counted in the step's budget.
    if (a.hasPath) Replan(a);
}

// Empties the whole table and ties it to the present mesh version. Edges and references from an
// older mesh must not be mixed with new ones.
void NavCrowd::ClearPortals() {
    std::fill(portals_.begin(), portals_.end(), Portal{});
    portalCount_ = 0;
    portalVersion_ = mesh_.version();
}

// Gives the two ends of the edge shared by neighbouring polygons, from the table or, the first
// time, from the mesh. False when either reference is stale, they aren't linked, or one is an
// off-mesh connection; StraightPath then gives up as well.
bool NavCrowd::PortalOf(dtPolyRef from, dtPolyRef to, float* left, float* right) {
    size_t at = PortalHash(from, to);
    // Collisions move on to the next entry, wrapping from the last to the first. An entry with a
    // zero `from` is free and ends the search. There is always one, as the table is emptied before
    // it gets more than half full.
    for (;; at = (at + 1) & (kPortalTableSize - 1)) {
        const Portal& p = portals_[at];
        if (!p.from) break;
        if (p.from == from && p.to == to) {
            dtVcopy(left, p.left);
            dtVcopy(right, p.right);
            return true;
        }
    }
    // Not seen under this mesh yet: the edge of `from` that links to `to`, narrowed to the
    // part the neighbouring tile shares.
    const dtNavMesh& nav = *query_.getAttachedNavMesh();
    const dtMeshTile *fromTile = nullptr, *toTile = nullptr;
    const dtPoly *fromPoly = nullptr, *toPoly = nullptr;
    if (!from || dtStatusFailed(nav.getTileAndPolyByRef(from, &fromTile, &fromPoly)) ||
        dtStatusFailed(nav.getTileAndPolyByRef(to, &toTile, &toPoly)))
        return false;
    // An off-mesh connection has no shared edge to pass through.
    if (fromPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION ||
        toPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
        return false;
    const dtLink* link = nullptr;
    for (unsigned int i = fromPoly->firstLink; i != DT_NULL_LINK; i = fromTile->links[i].next) {
        if (fromTile->links[i].ref == to) {
            link = &fromTile->links[i];
            break;
        }
    }
    if (!link) return false;
    // `at` was found among the old entries. Once they are gone the pair belongs at its own hash
    // place, or a later lookup would stop at a free entry before reaching it.
    if (portalCount_ >= kPortalTableSize / 2) {
        ClearPortals();
        at = PortalHash(from, to);
    }
    const float* v0 = &fromTile->verts[fromPoly->verts[link->edge] * 3];
    const float* v1 =
        &fromTile->verts[fromPoly->verts[(link->edge + 1) % static_cast<int>(fromPoly->vertCount)] * 3];
    Portal& p = portals_[at];
    p.from = from;
    p.to = to;
    dtVcopy(p.left, v0);
    dtVcopy(p.right, v1);
    // A side of 0xff marks a link inside one tile, which uses the whole edge. Across tiles bmin
    // and bmax give the shared part in 255ths of the edge: 51 and 204 cut it to the stretch from
    // 0.2 to 0.8.
    if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {
        const float s = 1.0f / 255.0f;
        dtVlerp(p.left, v0, v1, link->bmin * s);
        dtVlerp(p.right, v0, v1, link->bmax * s);
    }
    ++portalCount_;
    dtVcopy(left, p.left);
    dtVcopy(right, p.right);
    return true;
}

// Brings a point into a polygon seen from above: a point inside comes back unchanged, height
// included, and one outside lands on the nearest edge. False for a reference the mesh no longer
// knows.
bool NavCrowd::ClosestOnPolyBoundary(dtPolyRef ref, const float* pos, float* closest) {
    if (!plain_) {
        // An agent stands inside its first polygon nearly always, and then the answer is its
        // own position: the crossing test alone tells so, without the distances to every edge.
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(query_.getAttachedNavMesh()->getTileAndPolyByRef(ref, &tile, &poly))) return false;
        float verts[DT_VERTS_PER_POLYGON * 3];
        const int nv = poly->vertCount;
        for (int i = 0; i < nv; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
        if (poly->getType() == DT_POLYTYPE_GROUND && dtVisfinite(pos) && dtPointInPolygon(pos, verts, nv)) {
            dtVcopy(closest, pos);
            return true;
        }
    }
    return dtStatusSucceed(query_.closestPointOnPolyBoundary(ref, pos, closest));
}

// Pulls the shortest line through the corridor's portals and writes its corners, at most maxCount,
// the start included. True with a last flag other than DT_STRAIGHTPATH_END means the arrays filled
// up before the end was reached. False means it couldn't be worked out here, perhaps with some
// points already written, and the caller must ignore them.
bool NavCrowd::StraightPath(const float* startPos, const float* endPos, const dtPolyRef* path, int pathSize,
                            float* verts, unsigned char* flags, dtPolyRef* refs, int* count, int maxCount,
                            PathEnd* endCache, FunnelTail* tail) {
    *count = 0;
    if (!dtVisfinite(startPos) || !dtVisfinite(endPos) || !path || pathSize <= 0 || !path[0] || maxCount <= 0)
        return false;
    // The table is checked against the mesh once a path rather than once a portal.
    if (portalVersion_ != mesh_.version()) ClearPortals();
    float start[3], end[3];
    if (!ClosestOnPolyBoundary(path[0], startPos, start)) return false;
    const dtPolyRef last = path[pathSize - 1];
    const uint64_t known = mesh_.version() + 1;
    // The goal rarely moves between steps, so its clamped position is reused while the mesh, the
    // last polygon and the target's exact bytes are unchanged.
    if (endCache && endCache->at == known && endCache->ref == last &&
        std::memcmp(endCache->target, endPos, sizeof endCache->target) == 0) {
        dtVcopy(end, endCache->clamped);
    } else {
        if (dtStatusFailed(query_.closestPointOnPolyBoundary(last, endPos, end))) return false;
        if (endCache) {
            endCache->ref = last;
            dtVcopy(endCache->target, endPos);
            dtVcopy(endCache->clamped, end);
            endCache->at = known;
        }
    }
    // Adds a point, or gives the last one the new flags and polygon when they coincide;
    // false once the path is full or ended.
    const auto append = [&](const float* pos, unsigned char flag, dtPolyRef ref) {
        // Without this merging, two corners at one spot would leave a leg of no length in the
        // path.
        if (*count > 0 && dtVequal(&verts[(*count - 1) * 3], pos)) {
            flags[*count - 1] = flag;
            refs[*count - 1] = ref;
            return true;
        }
        dtVcopy(&verts[*count * 3], pos);
        flags[*count] = flag;
        refs[*count] = ref;
        ++*count;
        return *count < maxCount && flag != DT_STRAIGHTPATH_END;
    };
    if (!append(start, DT_STRAIGHTPATH_START, path[0])) return true;
    // Once the funnel starts afresh at its first corner, the rest of the path is taken from
    // `tail` when what it hangs on is as it was, and otherwise kept there when it is done.
    if (plain_ || maxCount > FunnelTail::kMaxPoints) tail = nullptr;
    int tailFrom = -1;  // the corner's place in the path once the funnel started afresh there
    int tailRead = -1;  // the furthest portal the funnel looked at since
    // Tells whether the kept tail is still what the funnel would find from this corner. The
    // corner, its place in the output and every polygon read after it must match. The path's
    // length and clamped end matter only if the funnel had got that far: if it stopped 12 polygons
    // on because the output was full, a change 30 polygons on leaves the tail usable.
    const auto tailFits = [&](int from, const float* apex) {
        const FunnelTail& t = *tail;
        const int at = *count - 1;
        const int len = static_cast<int>(t.read.size());
        if (t.at != known || t.maxCount != maxCount || t.last != at || from + 1 + len > pathSize ||
            (t.reachedEnd && from + 1 + len != pathSize))
            return false;
        if (std::memcmp(t.apex, apex, sizeof t.apex) != 0 ||
            std::memcmp(t.lastVert, &verts[at * 3], sizeof t.lastVert) != 0 || t.lastFlag != flags[at] ||
            t.lastRef != refs[at])
            return false;
        if (t.reachedEnd && std::memcmp(t.end, end, sizeof t.end) != 0) return false;
        return len == 0 ||
               std::memcmp(t.read.data(), path + from + 1, sizeof(dtPolyRef) * static_cast<size_t>(len)) == 0;
    };
    // Ends the path: keeps what the funnel found since it started afresh.
    const auto done = [&] {
        // No corner was turned, or no tail is being kept.
        if (tailFrom < 0) return true;
        FunnelTail& t = *tail;
        // Portal i lies between polygons i and i + 1, so one polygon more than the furthest portal
        // was read. With the corner at 2 and the furthest portal at 5 in a path of 20, polygons 3
        // to 6 are kept.
        t.reachedEnd = tailRead >= pathSize - 1;
        const int upTo = std::min(tailRead + 1, pathSize - 1);
        t.read.assign(path + tailFrom + 1, path + upTo + 1);
        if (t.reachedEnd) dtVcopy(t.end, end);
        t.count = *count;
        // The corner itself is stored along with what follows, since a later point at the same
        // place may have changed its flag and polygon. The count fits because longer outputs don't
        // use a tail.
        const size_t n = static_cast<size_t>(*count - t.last);
        std::memcpy(t.verts, &verts[t.last * 3], sizeof(float) * 3 * n);
        std::memcpy(t.flags, &flags[t.last], n);
        std::memcpy(t.refs, &refs[t.last], sizeof(dtPolyRef) * n);
        // Stamped only now that every part is filled in.
        t.at = known;
        return true;
    };
    if (pathSize > 1) {
        // The funnel: the apex moves to a portal side once the other side crosses over it.
        float apex[3], portalLeft[3], portalRight[3];
        dtVcopy(apex, start);
        dtVcopy(portalLeft, apex);
        dtVcopy(portalRight, apex);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        dtPolyRef leftRef = path[0], rightRef = path[0];
        // Starts the funnel afresh at the corner just added; true when the rest of the path
        // was taken from the tail.
        const auto restart = [&](int at) {
            // Only the first corner restarts from the tail or begins recording; later corners
            // belong to the tail being recorded.
            if (!tail || tailFrom >= 0) return false;
            if (tailFits(at, apex)) {
                const FunnelTail& t = *tail;
                const size_t n = static_cast<size_t>(t.count - t.last);
                std::memcpy(&verts[t.last * 3], t.verts, sizeof(float) * 3 * n);
                std::memcpy(&flags[t.last], t.flags, n);
                std::memcpy(&refs[t.last], t.refs, sizeof(dtPolyRef) * n);
                *count = t.count;
                return true;
            }
            FunnelTail& t = *tail;
            // Unusable while it is being recorded. If a portal fails and StraightPath returns
            // early, the half-written tail is never matched, as no stamp in use is zero.
            t.at = 0;
            t.maxCount = maxCount;
            t.last = *count - 1;
            dtVcopy(t.apex, apex);
            dtVcopy(t.lastVert, &verts[t.last * 3]);
            t.lastFlag = flags[t.last];
            t.lastRef = refs[t.last];
            tailFrom = at;
            tailRead = at;
            return false;
        };
        // One round for each portal and a last one in which the end point serves as a portal of no
        // width. A path of 5 polygons has portals 0 to 3, and round 4 takes the end.
        for (int i = 0; i < pathSize; ++i) {
            float left[3], right[3];
            tailRead = std::max(tailRead, i);
            if (i + 1 < pathSize) {
                if (!PortalOf(path[i], path[i + 1], left, right)) return false;
                if (i == 0) {
                    // Starting right at the first portal: pass it.
                    float t;
                    // With the start on the portal itself the triangle tests would be near zero
                    // and could make a false corner.
                    if (dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(0.001f)) continue;
                }
            } else {
                dtVcopy(left, end);
                dtVcopy(right, end);
            }
            // The right side moves only if that narrows the funnel. A funnel just started has its
            // side on the apex and accepts the new one outright. If the new right side would cross
            // over the left, the left side's point is a corner of the path.
            if (dtTriArea2D(apex, portalRight, right) <= 0.0f) {
                if (dtVequal(apex, portalRight) || dtTriArea2D(apex, portalLeft, right) > 0.0f) {
                    dtVcopy(portalRight, right);
                    // The reference is the polygon entered through this portal, and 0 for the end
                    // point. That zero is what later gives the corner the end flag.
                    rightRef = i + 1 < pathSize ? path[i + 1] : 0;
                    rightIndex = i;
                } else {
                    dtVcopy(apex, portalLeft);
                    apexIndex = leftIndex;
                    if (!append(apex, leftRef ? 0 : DT_STRAIGHTPATH_END, leftRef)) return done();
                    dtVcopy(portalLeft, apex);
                    dtVcopy(portalRight, apex);
                    leftIndex = rightIndex = apexIndex;
                    // The scan goes back to the portal the corner came from, and the loop's
                    // increment continues with the one after it. Portals already passed are looked
                    // at again, now from the new apex.
                    i = apexIndex;
                    if (restart(apexIndex)) return true;
                    continue;
                }
            }
            // The mirror image for the left side, with the right side's point as the corner.
            if (dtTriArea2D(apex, portalLeft, left) >= 0.0f) {
                if (dtVequal(apex, portalLeft) || dtTriArea2D(apex, portalRight, left) < 0.0f) {
                    dtVcopy(portalLeft, left);
                    leftRef = i + 1 < pathSize ? path[i + 1] : 0;
                    leftIndex = i;
                } else {
                    dtVcopy(apex, portalRight);
                    apexIndex = rightIndex;
                    if (!append(apex, rightRef ? 0 : DT_STRAIGHTPATH_END, rightRef)) return done();
                    dtVcopy(portalLeft, apex);
                    dtVcopy(portalRight, apex);
                    leftIndex = rightIndex = apexIndex;
                    i = apexIndex;
                    if (restart(apexIndex)) return true;
                    continue;
                }
            }
        }
    }
    // The funnel ran out of portals, so the end is in plain sight of the last corner. If it
    // coincides with that corner, the corner takes over the end flag.
    append(end, DT_STRAIGHTPATH_END, 0);
    return done();
}

// Gives the corners still ahead of the corridor's position and answers how many. When StraightPath
// can't do it, Detour's own search fills the arrays instead.
int NavCrowd::FindCorners(dtPathCorridor& corridor, float* verts, unsigned char* flags, dtPolyRef* polys,
                          PathEnd* end, FunnelTail* tail) {
    const float* pos = corridor.getPos();
    int n = 0;
    if (!StraightPath(pos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), verts, flags,
                      polys, &n, CrowdAgent::kMaxCorners, end, tail))
        return corridor.findCorners(verts, flags, polys, CrowdAgent::kMaxCorners, &query_, &filter_);
    // Points the agent already stands on are dropped (no off-mesh links reach here).
    constexpr float kMinTargetDist = 0.01f;
    // The path begins with the agent's own position, so at least that point normally goes. The
    // three arrays are shifted together to keep a corner's flag and polygon at its index. None may
    // be left, and then Steer asks for no movement.
    while (n && dtVdist2DSqr(&verts[0], pos) <= dtSqr(kMinTargetDist)) {
        --n;
        if (n) {
            std::memmove(flags, flags + 1, sizeof(unsigned char) * static_cast<size_t>(n));
            std::memmove(polys, polys + 1, sizeof(dtPolyRef) * static_cast<size_t>(n));
            std::memmove(verts, verts + 3, sizeof(float) * 3 * static_cast<size_t>(n));
        }
    }
    return n;
}

// Plans again from where the agent stands to the goal it was given. If that is impossible the path
// is given up and the corridor shrinks to the agent's own polygon.
void NavCrowd::Replan(CrowdAgent& a) {
    a.replan = false;
    int n = 0;
    float end[3];
    CrowdPathStatus st =
        mesh_.PlanPath(a.corridor.getFirstPoly(), a.pos, a.goal, planBuffer_.data(), &n, kMaxPath, end);
    if (st == CrowdPathStatus::Invalid) {
        a.hasPath = false;
        a.status = CrowdPathStatus::Invalid;
        a.corridor.reset(a.corridor.getFirstPoly(), a.pos);
        a.ncorners = 0;
        return;
    }
    // The corridor leads to `end`, which may differ from the goal. a.goal is left alone, so a
    // later replan tries for the original goal again.
    a.corridor.setCorridor(end, planBuffer_.data(), n);
    a.corridorValidAt = mesh_.version() + 1;
    a.status = st;
}

// An agent that finds the budget spent keeps its replan flag and follows what is left of its
// corridor until its turn. With 40 stale agents and 16 replans a step, the last are served in the
// third step, lower slots first.
void NavCrowd::CheckPath(CrowdAgent& a, int& replanBudget) {
    if (a.corridorValidAt != mesh_.version() + 1) CheckCorridor(a);
    if (a.replan && replanBudget > 0) {
        Replan(a);
        --replanBudget;
    }
}

// First makes sure the agent has ground to stand on, then that its path still leads somewhere.
// Problems found with the path only set the replan flag; CheckPath does the planning within the
// budget.
void NavCrowd::CheckCorridor(CrowdAgent& a) {
    dtPolyRef first = a.corridor.getFirstPoly();
    if (!first || !query_.isValidPolyRef(first, &filter_)) {
        // The ground under the agent was rebuilt or carved away: stand on the nearest polygon.
        dtPolyRef ref = 0;
        float nearest[3];
        query_.findNearestPoly(a.pos, mesh_.RecoveryExtents(), &filter_, &ref, nearest);
        // Off the mesh the agent is left out of the rest of the step. The corridor isn't stamped
        // as checked, so the search is repeated each step and the agent comes back once there is
        // ground within reach.
        if (!ref) {
            a.onMesh = false;
            dtVset(a.vel, 0, 0, 0);
            return;
        }
        a.onMesh = true;
        dtVcopy(a.pos, nearest);
        a.corridor.reset(ref, nearest);
        a.boundary.reset();
        a.boundaryValidAt = 0;
        if (a.hasPath) a.replan = true;
    }
    if (a.hasPath && !a.replan) {
        // A break within the next polygons cuts the corridor back to its sound part, so the agent
        // can go on while it waits. The last polygon is tested separately because the goal may
        // vanish far beyond the look-ahead. For up to 11 polygons, the first 10 and the last are
        // the whole corridor, and only then is it stamped; longer ones are checked again next
        // step.
        if (!a.corridor.isValid(kCheckLookAhead, &query_, &filter_)) {
            a.corridor.trimInvalidPath(a.corridor.getFirstPoly(), a.pos, &query_, &filter_);
            a.replan = true;
        } else if (!query_.isValidPolyRef(a.corridor.getLastPoly(), &filter_)) {
            a.replan = true;
        } else if (a.corridor.getPathCount() <= kCheckLookAhead + 1) {
            // The checks covered the whole corridor.
            a.corridorValidAt = mesh_.version() + 1;
        }
    }
}

// Only hints to the processor, with no effect on results. Indexes past the end are ignored, so the
// walks can ask ahead without a test of their own. With `path` set the record itself is read, so
// it should have been asked for some agents earlier.
void NavCrowd::Ahead(size_t s, size_t bytes, bool path) const {
    if (s >= slots_.size()) return;
    const CrowdAgent* a = slots_[s].get();
    engine::Prefetch(a, bytes);
    if (path) {
        // The corridor's first and last polygons, and what the funnel read beyond its first
        // corner last time, are read first.
        const dtPolyRef* polys = a->corridor.getPath();
        __builtin_prefetch(polys);
        __builtin_prefetch(polys + std::max(0, a->corridor.getPathCount() - 1));
        __builtin_prefetch(a->cornersTail.read.data());
    }
}

// Buckets the live agents into square cells by a counting sort: count per cell, turn counts into
// starts, then place the agents. Counts of 2, 0 and 3 give starts 0, 2, 2, 5. FindNeighbours then
// reads a cell's agents as one unbroken run of cellItems_.
void NavCrowd::BuildGrid() {
    float maxRange = 0;
    float lo[2] = {0, 0}, hi[2] = {0, 0};
    bool any = false;
    for (size_t s = 0; s < slots_.size(); ++s) {
        Ahead(s + kAheadShort, 64);
        const CrowdAgent* p = slots_[s].get();
        if (!p->active || !p->onMesh) continue;
        maxRange = std::max(maxRange, p->params.radius * kCollisionRangeFactor);
        // The first live agent sets the bounds; starting from zero would stretch the grid to the
        // origin. With no live agent, a single empty cell results.
        if (!any) {
            lo[0] = hi[0] = p->pos[0];
            lo[1] = hi[1] = p->pos[2];
            any = true;
        }
        lo[0] = std::min(lo[0], p->pos[0]);
        hi[0] = std::max(hi[0], p->pos[0]);
        lo[1] = std::min(lo[1], p->pos[2]);
        hi[1] = std::max(hi[1], p->pos[2]);
    }
    // A cell is at least as wide as the longest search range, so a search needs to look only at
    // the cells right around the agent's own. The minimum keeps agents of zero radius from giving
    // a cell of no size.
    gridCell_ = std::max(0.1f, maxRange);
    // Keep the grid at a sensible size however far apart the agents are.
    while ((hi[0] - lo[0]) / gridCell_ * (hi[1] - lo[1]) / gridCell_ > 65536.0f) gridCell_ *= 2;
    gridX_ = static_cast<int>(std::floor(lo[0] / gridCell_));
    gridY_ = static_cast<int>(std::floor(lo[1] / gridCell_));
    gridW_ = static_cast<int>(std::floor(hi[0] / gridCell_)) - gridX_ + 1;
    gridH_ = static_cast<int>(std::floor(hi[1] / gridCell_)) - gridY_ + 1;
    // One entry more than there are cells, so the end of any cell is the start of the next, the
    // last one's included.
    cellStart_.assign(static_cast<size_t>(gridW_ * gridH_ + 1), 0);
    cellOf_.assign(slots_.size(), -1);
    for (size_t s = 0; s < slots_.size(); ++s) {
        Ahead(s + kAheadShort, 64);
        const CrowdAgent& a = *slots_[s];
        if (!a.active || !a.onMesh) continue;
        const int cx = static_cast<int>(std::floor(a.pos[0] / gridCell_)) - gridX_;
        const int cy = static_cast<int>(std::floor(a.pos[2] / gridCell_)) - gridY_;
        const int cell = std::clamp(cy, 0, gridH_ - 1) * gridW_ + std::clamp(cx, 0, gridW_ - 1);
        cellOf_[s] = cell;
        // Counted one place further on, so that the running sum below leaves each cell's start in
        // its own entry.
        ++cellStart_[static_cast<size_t>(cell) + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellItems_.resize(static_cast<size_t>(cellStart_.back()));
    cellNext_.assign(cellStart_.begin(), cellStart_.end() - 1);
    // Slots go in rising order, so the agents of a cell are sorted by slot. The choice between
    // equally near neighbours depends on this order.
    for (size_t s = 0; s < slots_.size(); ++s) {
        if (cellOf_[s] < 0) continue;
        const CrowdAgent& a = *slots_[s];
        cellItems_[static_cast<size_t>(cellNext_[static_cast<size_t>(cellOf_[s])]++)] = {a.pos[0], a.pos[2],
                                                                                         static_cast<int>(s)};
    }
}

void NavCrowd::FindNeighbours(int slot, CrowdAgent& a) {
    if (plain_) {
        FindNeighboursPlain(slot, a);
        return;
    }
    // The same agents in the same order as the plain scan of the cells in row order finds:
    // the nearest by distance, a tie going to the agent met first, which is the one earlier
    // in cellItems_. Cells are looked at nearest first instead, and a cell is passed over
    // once no agent in it can come closer than the farthest of a full list.
    const float range = a.params.radius * kCollisionRangeFactor;
    const float range2 = range * range;
    a.nneis = 0;
    a.neisValid = true;
    const float px = a.pos[0], pz = a.pos[2];
    const int x0 = std::max(0, static_cast<int>(std::floor((px - range) / gridCell_)) - gridX_);
    const int x1 = std::min(gridW_ - 1, static_cast<int>(std::floor((px + range) / gridCell_)) - gridX_);
    const int y0 = std::max(0, static_cast<int>(std::floor((pz - range) / gridCell_)) - gridY_);
    const int y1 = std::min(gridH_ - 1, static_cast<int>(std::floor((pz + range) / gridCell_)) - gridY_);
    // The array of cells below holds 16, so a larger block goes to the plain scan.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > 16) {
        FindNeighboursPlain(slot, a);
        return;
    }
    // A cell's agents have their centres within its bounds widened by a sliver (the division
    // that bucketed them rounds); the nearest such point gives a distance no agent of the
    // cell goes below, as rounding keeps the order of the differences and squares.
    const float slack = gridCell_ * (1.0f / 1024.0f) + (std::fabs(px) + std::fabs(pz) + 2 * range) * 1e-5f;
    struct Near {
        float d2;
        int cell;
    };
    Near cells[16];
    int ncells = 0;
    for (int cy = y0; cy <= y1; ++cy) {
        const float lo = static_cast<float>(gridY_ + cy) * gridCell_ - slack;
        const float hi = static_cast<float>(gridY_ + cy + 1) * gridCell_ + slack;
        const float dz = pz < lo ? lo - pz : pz > hi ? pz - hi : 0.0f;
        for (int cx = x0; cx <= x1; ++cx) {
            const size_t cell = static_cast<size_t>(cy * gridW_ + cx);
            if (cellStart_[cell] == cellStart_[cell + 1]) continue;
            const float left = static_cast<float>(gridX_ + cx) * gridCell_ - slack;
            const float right = static_cast<float>(gridX_ + cx + 1) * gridCell_ + slack;
            const float dx = px < left ? left - px : px > right ? px - right : 0.0f;
            const float d2 = dx * dx + dz * dz;
            if (d2 > range2) continue;
            // Sorts the cell in by distance. Equal cells keep their row order.
            int at = ncells++;
            for (; at > 0 && cells[at - 1].d2 > d2; --at) cells[at] = cells[at - 1];
            cells[at] = {d2, static_cast<int>(cell)};
        }
    }
    int order[CrowdAgent::kMaxNeighbours];  // each listed agent's place in cellItems_
    for (int c = 0; c < ncells; ++c) {
        // Later cells are farther still, so the search can end. A cell at exactly the same
        // distance must still be looked at, since one of its agents could win a tie.
        if (a.nneis == CrowdAgent::kMaxNeighbours && cells[c].d2 > a.neiDist[a.nneis - 1]) break;
        const size_t cell = static_cast<size_t>(cells[c].cell);
        for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
            const GridItem& item = cellItems_[static_cast<size_t>(k)];
            const float dx = item.x - px, dz = item.z - pz;
            const float d2 = dx * dx + dz * dz;
            if (d2 > range2 || item.slot == slot) continue;
            int at;
            if (a.nneis < CrowdAgent::kMaxNeighbours) {
                at = a.nneis++;
            } else {
                const float worst = a.neiDist[a.nneis - 1];
                // Cells aren't visited in row order here, so a tie is settled by the place in
                // cellItems_ and not by who came first.
                if (d2 > worst || (d2 == worst && k > order[a.nneis - 1])) continue;
                at = a.nneis - 1;
            }
            while (at > 0 && (a.neiDist[at - 1] > d2 || (a.neiDist[at - 1] == d2 && order[at - 1] > k))) {
                a.neis[at] = a.neis[at - 1];
                a.neiDist[at] = a.neiDist[at - 1];
                order[at] = order[at - 1];
                --at;
            }
            a.neis[at] = item.slot;
            a.neiDist[at] = d2;
            order[at] = k;
        }
    }
}

// Scans the cells in row order and keeps the nearest kMaxNeighbours, sorted by distance. An equal
// distance neither displaces the last of a full list nor moves ahead of an equal one, so the agent
// met first wins.
void NavCrowd::FindNeighboursPlain(int slot, CrowdAgent& a) {
    const float range = a.params.radius * kCollisionRangeFactor;
    const float range2 = range * range;
    a.nneis = 0;
    a.neisValid = true;
    const int x0 = std::max(0, static_cast<int>(std::floor((a.pos[0] - range) / gridCell_)) - gridX_);
    const int x1 =
        std::min(gridW_ - 1, static_cast<int>(std::floor((a.pos[0] + range) / gridCell_)) - gridX_);
    const int y0 = std::max(0, static_cast<int>(std::floor((a.pos[2] - range) / gridCell_)) - gridY_);
    const int y1 =
        std::min(gridH_ - 1, static_cast<int>(std::floor((a.pos[2] + range) / gridCell_)) - gridY_);
    for (int cy = y0; cy <= y1; ++cy) {
        for (int cx = x0; cx <= x1; ++cx) {
            const size_t cell = static_cast<size_t>(cy * gridW_ + cx);
            for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                const GridItem& item = cellItems_[static_cast<size_t>(k)];
                const int other = item.slot;
                if (other == slot) continue;
                const float dx = item.x - a.pos[0], dz = item.z - a.pos[2];
                const float d2 = dx * dx + dz * dz;
                if (d2 > range2) continue;
                int at;
                if (a.nneis < CrowdAgent::kMaxNeighbours) {
                    at = a.nneis++;
                } else {
                    if (d2 >= a.neiDist[a.nneis - 1]) continue;
                    at = a.nneis - 1;
                }
                while (at > 0 && a.neiDist[at - 1] > d2) {
                    a.neis[at] = a.neis[at - 1];
                    a.neiDist[at] = a.neiDist[at - 1];
                    --at;
                }
                a.neis[at] = other;
                a.neiDist[at] = d2;
            }
        }
    }
}

// Moves the corridor's start to the agent's new position, kept on the walkable surface; the caller
// copies the result back. Detour's movePosition does the general case, and the rest handles the
// common one of staying within the first polygon.
void NavCrowd::MovePosition(CrowdAgent& a) {
    dtPathCorridor& c = a.corridor;
    const dtPolyRef first = c.getFirstPoly();
    const int n = c.getPathCount();
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // Full corridors are left to Detour as well, because setCorridor takes only paths shorter than
    // the capacity.
    if (plain_ || n <= 0 || n >= kMaxPath || !dtVisfinite(a.pos) || !dtVisfinite(c.getPos()) ||
        dtStatusFailed(query_.getAttachedNavMesh()->getTileAndPolyByRef(first, &tile, &poly)) ||
        poly->getType() != DT_POLYTYPE_GROUND) {
        c.movePosition(a.pos, &query_, &filter_);
        return;
    }
    // The move along the surface stops at once where the new position lies inside the first
    // polygon: it visits that polygon alone, which leaves the corridor's polygons as they are
    // unless the first of them comes again further on.
    float verts[DT_VERTS_PER_POLYGON * 3];
    const int nv = poly->vertCount;
    for (int i = 0; i < nv; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    const dtPolyRef* path = c.getPath();
    bool again = false;
    for (int i = 1; i < n; ++i) again |= path[i] == first;
    if (again || !dtPointInPolygon(a.pos, verts, nv)) {
        c.movePosition(a.pos, &query_, &filter_);
        return;
    }
    // The height there: on a polygon whose corners and detail points all stand at one height
    // every detail triangle answers that height, as it adds no more than a zero to it.
    const dtPolyDetail& pd = tile->detailMeshes[poly - tile->polys];
    const float y = verts[1];
    // A height of -0 is excluded, as adding zero to it gives +0 and the bits would no longer
    // match.
    bool flat = pd.triCount > 0 && std::isfinite(y) && !(y == 0.0f && std::signbit(y));
    for (int i = 1; i < nv && flat; ++i) flat = std::memcmp(&verts[i * 3 + 1], &y, sizeof y) == 0;
    for (unsigned int i = 0; i < pd.vertCount && flat; ++i)
        flat = std::memcmp(&tile->detailVerts[(pd.vertBase + i) * 3 + 1], &y, sizeof y) == 0;
    float result[3] = {a.pos[0], a.pos[1], a.pos[2]};
    if (flat) {
        result[1] = y;
    } else {
        // Starts from the old height, which stands if the polygon gives none.
        float h = c.getPos()[1];
        query_.getPolyHeight(first, result, &h);
        result[1] = h;
    }
    if (std::memcmp(result, c.getPos(), sizeof result) == 0) return;
    // The corridor takes a new position only through a reset, so its polygons and target are
    // put back after it.
    float target[3];
    dtVcopy(target, c.getTarget());
    // `path` points into the corridor's own buffer, which the reset overwrites, so the polygons
    // are saved first.
    std::memcpy(planBuffer_.data(), path, sizeof(dtPolyRef) * static_cast<size_t>(n));
    c.reset(first, result);
    c.setCorridor(target, planBuffer_.data(), n);
}

// Sets the velocity the agent would like, straight towards its first corner, before others are
// considered. The defaults, no speed and a togo of -1 for an end not in sight, hold for the early
// returns too. dt must be positive, as it is divided by.
void NavCrowd::Steer(CrowdAgent& a, float dt) {
    dtVset(a.dvel, 0, 0, 0);
    a.desiredSpeed = 0;
    a.togo = -1;
    a.arriving = false;
    if (!a.hasPath || a.stopped || a.ncorners == 0) return;
    const float* c0 = a.cornerVerts;
    float dir[3] = {c0[0] - a.pos[0], 0, c0[2] - a.pos[2]};
    const float d0 = Len2D(dir);
    if (d0 < 1e-6f) return;
    float speed = a.params.maxSpeed;
    // The remaining distance is known only if the corners reach the end; a path cut short at
    // kMaxCorners lacks the flag and is walked at full speed.
    if (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) {
        float togo = d0;
        for (int i = 1; i < a.ncorners; ++i)
            togo += std::sqrt(Dist2DSqr(&a.cornerVerts[(i - 1) * 3], &a.cornerVerts[i * 3]));
        a.togo = togo;
        // The speed that can still be braked in the distance left is sqrt(2 × acceleration ×
        // distance): with 8 and 1 unit to go it is 4.
        if (a.params.autoBraking) {
            // Slow enough to stop at the end with the agent's own acceleration.
            if (a.params.maxAcceleration > 0)
                speed = std::min(speed, std::sqrt(2.0f * a.params.maxAcceleration * togo));
            // Also no more than covers the distance in this step, so the agent doesn't overshoot:
            // 0.05 units at a dt of 0.02 allow 2.5.
            speed = std::min(speed, togo / dt);
        } else if (togo <= speed * dt) {
            // No braking: full speed up to the end, where it stops dead.
            speed = togo / dt;
            // Lets Update go past the acceleration limit, so that this step ends at the end point,
            // and clear the velocity after it.
            a.arriving = true;
        }
    }
    dtVscale(a.dvel, dir, speed / d0);
    a.desiredSpeed = speed;
}

// Turns the desired velocity into one that keeps clear of neighbours and walls. Sampling is
// costly, so between samples the last result is applied to the current desired velocity instead.
void NavCrowd::Avoid(CrowdAgent& a, bool sample) {
    // Close to the end of its path the agent heads straight for it: an end point against a
    // wall would otherwise look like a collision ahead and be steered around for ever.
    const bool nearEnd = a.togo >= 0 && a.togo < 2.0f * a.params.radius;
    if (a.desiredSpeed <= 0 || a.params.quality <= 0 || nearEnd) {
        dtVcopy(a.nvel, a.dvel);
        return;
    }
    if (!sample && a.avoidValid) {
        // Between samples the agent keeps the turn and speed factor it was last given.
        const float x = a.dvel[0], z = a.dvel[2];
        // The desired velocity is rotated and scaled. After a sample that turned a quarter and
        // halved the speed (cos 0, sin 1, scale 0.5), a desired (2, 0) becomes (0, 1).
        a.nvel[0] = (x * a.avoidCos - z * a.avoidSin) * a.avoidScale;
        a.nvel[1] = 0;
        a.nvel[2] = (x * a.avoidSin + z * a.avoidCos) * a.avoidScale;
        return;
    }
    avoidance_->reset();
    for (int i = 0; i < a.nneis; ++i) {
        const CrowdAgent& b = agent(a.neis[i]);
        if (!b.active || !b.onMesh) continue;
        if (b.params.priority > a.params.priority) continue;  // less important agents give way instead
        // Slots before this agent already have this step's desired velocity and later ones still
        // last step's, so the order of the slots affects the outcome.
        avoidance_->addCircle(b.pos, b.params.radius, b.vel, b.dvel);
    }
    for (int j = 0; j < a.boundary.getSegmentCount(); ++j) {
        const float* s = a.boundary.getSegment(j);
        // Walls the agent is behind are skipped, or they would hold it in.
        if (dtTriArea2D(a.pos, s, s + 3) < 0.0f) continue;
        avoidance_->addSegment(s, s + 3);
    }
    avoidance_->sampleVelocityAdaptive(a.pos, a.params.radius, a.desiredSpeed, a.vel, a.dvel, a.nvel,
                                       &AvoidanceParams(a.params.quality));
    const float dl = Len2D(a.dvel), nl = Len2D(a.nvel);
    // Remembers the sample relative to the desired velocity, as cosine, sine and speed ratio, so
    // it still fits when the path bends. Without a desired velocity there is nothing to relate it
    // to and the old values stay.
    if (dl > 1e-5f) {
        if (nl > 1e-5f) {
            a.avoidCos = (a.dvel[0] * a.nvel[0] + a.dvel[2] * a.nvel[2]) / (dl * nl);
            a.avoidSin = (a.dvel[0] * a.nvel[2] - a.dvel[2] * a.nvel[0]) / (dl * nl);
        } else {
            // A sample of standing still has no direction; the scale near zero says it all.
            a.avoidCos = 1;
            a.avoidSin = 0;
        }
        a.avoidScale = nl / dl;
        a.avoidValid = true;
    }
}

void NavCrowd::ResolveCollisions() {
    if (plain_) {
        ResolveCollisionsPlain();
        return;
    }
    // The pushes of the plain loop, with what stays the same over its iterations (who can
    // push whom, the sum of radii, the share, the side to step aside to) worked out once,
    // and the positions read from and kept in the bodies until the last iteration is done.
    bodies_.resize(slots_.size());
    live_.clear();
    pushes_.clear();
    pushStart_.clear();
    for (size_t s = 0; s < slots_.size(); ++s) {
        Ahead(s + kAheadShort, 128);
        const CrowdAgent& a = *slots_[s];
        const bool live = a.active && a.onMesh;
        bodies_[s] = {a.pos[0], a.pos[2], a.params.radius, a.params.priority, live};
        if (live) live_.push_back(static_cast<int>(s));
    }
    for (int s : live_) {
        const CrowdAgent& a = *slots_[static_cast<size_t>(s)];
        // The pushes of the l-th live agent run from pushStart_[l] to pushStart_[l + 1]; the entry
        // added after the loop closes the last run.
        pushStart_.push_back(static_cast<int>(pushes_.size()));
        for (int i = 0; i < a.nneis; ++i) {
            const Body& b = bodies_[static_cast<size_t>(a.neis[i])];
            // A more important neighbour is never pushed by this agent's record but pushes it from
            // this one only when its own number is the lower or equal; pairs that would give this
            // agent a share of zero are left out here.
            if (!b.live || a.params.priority < b.priority) continue;
            Push p;
            p.other = a.neis[i];
            p.rr = a.params.radius + b.radius;
            p.share = a.params.priority > b.priority ? 2.0f : 1.0f;
            // Decides the side when two agents stand on one spot. Of slots 3 and 5, both without a
            // desired velocity, 5 goes towards +x and 3 towards -x, so they part.
            const bool first = s > a.neis[i];
            p.sideX = first ? -a.dvel[2] : a.dvel[2];
            p.sideZ = first ? a.dvel[0] : -a.dvel[0];
            if (p.sideX == 0 && p.sideZ == 0) p.sideX = first ? 1.0f : -1.0f;
            pushes_.push_back(p);
        }
    }
    pushStart_.push_back(static_cast<int>(pushes_.size()));
    disp_.resize(live_.size() * 2);
    // Each round works out every displacement from the positions at its start and only then
    // applies them, so the order of the agents doesn't matter.
    for (int iter = 0; iter < kCollisionIterations; ++iter) {
        for (size_t l = 0; l < live_.size(); ++l) {
            const Body& a = bodies_[static_cast<size_t>(live_[l])];
            float dx = 0, dz = 0;
            int w = 0;
            for (int k = pushStart_[l]; k < pushStart_[l + 1]; ++k) {
                const Push& p = pushes_[static_cast<size_t>(k)];
                const Body& b = bodies_[static_cast<size_t>(p.other)];
                float ex = a.x - b.x, ez = a.z - b.z;
                const float d2 = ex * ex + ez * ez;
                if (d2 > p.rr * p.rr) continue;
                const float d = std::sqrt(d2);
                float pen = p.rr - d;
                if (d < 1e-4f) {
                    ex = p.sideX;
                    ez = p.sideZ;
                    pen = 0.01f;
                } else {
                    // Half the overlap for each of the two, softened by the factor; dividing by d
                    // makes up for the length of (ex, ez). Two radii of 0.5 at a distance of 0.8
                    // overlap by 0.2, and each agent moves 0.8 × 0.0875 = 0.07.
                    pen = (1.0f / d) * (pen * 0.5f) * kCollisionResolveFactor;
                }
                const float f = pen * p.share;
                dx = dx + ex * f;
                dz = dz + ez * f;
                ++w;
            }
            // The mean of the pushes rather than their sum, so an agent in a dense group isn't
            // thrown far.
            if (w > 0) {
                const float inv = 1.0f / static_cast<float>(w);
                dx *= inv;
                dz *= inv;
            }
            disp_[l * 2] = dx;
            disp_[l * 2 + 1] = dz;
        }
        for (size_t l = 0; l < live_.size(); ++l) {
            Body& b = bodies_[static_cast<size_t>(live_[l])];
            b.x = b.x + disp_[l * 2];
            b.z = b.z + disp_[l * 2 + 1];
        }
    }
    for (int s : live_) {
        CrowdAgent& a = *slots_[static_cast<size_t>(s)];
        const Body& b = bodies_[static_cast<size_t>(s)];
        a.pos[0] = b.x;
        a.pos[1] = a.pos[1] + 0.0f;  // as adding a push of no height does to a -0
        a.pos[2] = b.z;
    }
}

// Pushes overlapping agents apart, working on the records directly. Here the displacements lie by
// slot, three floats each, and slots that aren't live are skipped in both halves of a round.
void NavCrowd::ResolveCollisionsPlain() {
    // What the pushes read of the neighbours, slot by slot in one array rather than spread
    // over the agents' records.
    bodies_.resize(slots_.size());
    disp_.resize(slots_.size() * 3);
    for (size_t s = 0; s < slots_.size(); ++s) {
        const CrowdAgent& a = *slots_[s];
        bodies_[s] = {a.pos[0], a.pos[2], a.params.radius, a.params.priority, a.active && a.onMesh};
    }
    for (int iter = 0; iter < kCollisionIterations; ++iter) {
        for (size_t s = 0; s < slots_.size(); ++s) {
            if (!bodies_[s].live) continue;
            CrowdAgent& a = *slots_[s];
            float* disp = &disp_[s * 3];
            dtVset(disp, 0, 0, 0);
            int w = 0;
            for (int i = 0; i < a.nneis; ++i) {
                const Body& b = bodies_[static_cast<size_t>(a.neis[i])];
                if (!b.live) continue;
                // The less important of two agents makes all the room, equals share it.
                const float share = a.params.priority < b.priority   ? 0.0f
                                    : a.params.priority > b.priority ? 2.0f
                                                                     : 1.0f;
                float diff[3] = {a.pos[0] - b.x, 0, a.pos[2] - b.z};
                const float d2 = diff[0] * diff[0] + diff[2] * diff[2];
                const float rr = a.params.radius + b.radius;
                // A pair in which this agent gives no room is passed over before it is counted, or
                // it would water down the mean of the other pushes.
                if (d2 > rr * rr || share == 0.0f) continue;
                const float d = std::sqrt(d2);
                float pen = rr - d;
                if (d < 1e-4f) {
                    // On top of each other: step aside across the own desired velocity, the
                    // two agents to opposite sides.
                    const bool first = static_cast<int>(s) > a.neis[i];
                    diff[0] = first ? -a.dvel[2] : a.dvel[2];
                    diff[2] = first ? a.dvel[0] : -a.dvel[0];
                    if (diff[0] == 0 && diff[2] == 0) diff[0] = first ? 1.0f : -1.0f;
                    pen = 0.01f;
                } else {
                    pen = (1.0f / d) * (pen * 0.5f) * kCollisionResolveFactor;
                }
                dtVmad(disp, disp, diff, pen * share);
                ++w;
            }
            if (w > 0) dtVscale(disp, disp, 1.0f / static_cast<float>(w));
        }
        for (size_t s = 0; s < slots_.size(); ++s) {
            if (!bodies_[s].live) continue;
            CrowdAgent& a = *slots_[s];
            dtVadd(a.pos, a.pos, &disp_[s * 3]);
            // The bodies must follow the positions, since the next round reads the neighbours from
            // them.
            bodies_[s].x = a.pos[0];
            bodies_[s].z = a.pos[2];
        }
    }
}

// Advances the whole crowd by dt seconds' worth of movement in separate walks over the slots. Does
// nothing without agents or for a dt of zero or less, which the speed limits in Steer couldn't
// divide by.
void NavCrowd::Update(float dt) {
    if (activeCount_ == 0 || dt <= 0) return;
    ++step_;
    int budget = kReplansPerStep;
    for (size_t s = 0; s < slots_.size(); ++s) {
        Ahead(s + kAheadShort, 64);
        if (slots_[s]->active) CheckPath(*slots_[s], budget);
    }

    BuildGrid();
    const uint64_t known = mesh_.version() + 1;

    for (size_t s = 0; s < slots_.size(); ++s) {
        Ahead(s + 2, sizeof(CrowdAgent));
        Ahead(s + 1, 0, true);
        CrowdAgent& a = *slots_[s];
        if (!a.active || !a.onMesh) continue;
        const int slot = static_cast<int>(s);
        // Spreads the costly work over the steps. With an interval of 4, slots 0, 4 and 8 are due
        // in step 4 and slots 3 and 7 in step 5. The interval must be at least 1.
        const bool due = (static_cast<uint64_t>(s) + step_) % static_cast<uint64_t>(avoidanceInterval_) == 0;
        // Between turns the old list is kept, so it can name agents that have since left or moved
        // away.
        if (due || !a.neisValid) FindNeighbours(slot, a);
        const float range = a.params.radius * kCollisionRangeFactor;
        // The walls are gathered again once the agent has moved a quarter of the range, 0.0625
        // being 0.25 squared: 1.5 units for a radius of 0.5. A boundary that was reset has its
        // centre far out of reach and so always counts as stale.
        bool stale = Dist2DSqr(a.pos, a.boundary.getCenter()) > range * range * 0.0625f;
        if (!stale && a.boundaryValidAt != known) {
            if (a.boundary.isValid(&query_, &filter_))
                a.boundaryValidAt = known;
            else
                stale = true;
        }
        if (stale) {
            a.boundary.update(a.corridor.getFirstPoly(), a.pos, range, &query_, &filter_);
            a.boundaryValidAt = 0;
        }
        if (a.hasPath) {
            a.ncorners = FindCorners(a.corridor, a.cornerVerts, a.cornerFlags, a.cornerPolys, &a.cornersEnd,
                                     &a.cornersTail);
            // Aims at the second corner if there is one and drops the detour if it can be reached
            // in a straight line. This step's corners are already taken, so the shorter corridor
            // shows in the next step.
            if (due && a.ncorners > 0) {
                const float* target = &a.cornerVerts[std::min(1, a.ncorners - 1) * 3];
                a.corridor.optimizePathVisibility(target, a.params.radius * kPathOptimizationFactor, &query_,
                                                  &filter_);
            }
        } else {
            a.ncorners = 0;
        }
        Steer(a, dt);
        Avoid(a, due || !a.avoidValid);
    }

    // Moving starts only after every agent has its velocity, so that all of them were worked out
    // from the positions at the start of the step.
    for (size_t s = 0; s < slots_.size(); ++s) {
        Ahead(s + kAheadShort, 128);
        CrowdAgent& a = *slots_[s];
        if (!a.active || !a.onMesh) continue;
        float dv[3];
        dtVsub(dv, a.nvel, a.vel);
        dv[1] = 0;
        const float ds = Len2D(dv);
        const float maxDelta = a.params.maxAcceleration * dt;
        // The velocity may change by no more than the acceleration allows, such as 0.16 for 8 over
        // a dt of 0.02. An arriving agent is exempt, since its speed was chosen to land on the
        // end.
        if (ds > maxDelta && !a.arriving) dtVscale(dv, dv, maxDelta / ds);
        dtVadd(a.vel, a.vel, dv);
        if (Len2D(a.vel) < 1e-4f) dtVset(a.vel, 0, 0, 0);
        dtVmad(a.pos, a.pos, a.vel, dt);
    }

    // After the move, to see this step's overlaps, and before the walk below, which brings back
    // agents pushed over an edge.
    ResolveCollisions();

    for (size_t s = 0; s < slots_.size(); ++s) {
        Ahead(s + 2 * kAheadShort, kHotBytes);
        Ahead(s + kAheadShort, 0, true);
        CrowdAgent& a = *slots_[s];
        if (!a.active || !a.onMesh) continue;
        MovePosition(a);
        // The corridor's position is the one held to the surface, so it overrides where the
        // velocity and pushes led.
        dtVcopy(a.pos, a.corridor.getPos());
        // Without a path, the corridor is cut to the polygon the agent is on, so that being pushed
        // about doesn't leave a trail of polygons in it.
        if (!a.hasPath) a.corridor.reset(a.corridor.getFirstPoly(), a.pos);
        if (a.arriving) dtVset(a.vel, 0, 0, 0);
    }
}

}  // namespace engine::detail

/*
 * Turns a map's tile layers into a live Detour mesh and recarves it as obstacles come and go. Init
 * fills the tile cache, builds the mesh tiles from it, then sets up the query and the crowd.
 * AddObstacle and RemoveObstacle queue requests in the cache and count them; Flush rebuilds the
 * touched tiles, so a query is sure to see a change only after it. MakeRoom flushes early when the
 * counts would overrun the cache's queues.
 */
#include "engine/nav/NavMeshInstance.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/nav/NavCoords.h"

namespace engine::detail {
namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr float kPlacementReach = 5.0f;  // world units: half a placement cell
constexpr float kRecoveryReach = 25.0f;  // world units: wider than any unit's footprint
constexpr float kHeightReach = 2.0f;
constexpr float kObstacleLow = -10.0f, kObstacleHigh = 10.0f;  // heights an obstacle covers
constexpr int kMaxRequests = 64;  // the tile cache's request and rebuild queues hold this many
constexpr int kMaxNodes = 8192;

int Ilog2Ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

}  // namespace

NavMeshInstance::TileAlloc::~TileAlloc() {
    reset();
}

void NavMeshInstance::TileAlloc::reset() {
    top_ = 0;
    for (void* p : overflow_) dtFree(p);
    overflow_.clear();
}

void* NavMeshInstance::TileAlloc::alloc(const size_t size) {
    // Rounding to 16 keeps the blocks in the buffer evenly aligned from its start: 20 bytes take
    // 32.
    const size_t aligned = (size + 15) & ~size_t{15};
    if (top_ + aligned <= buffer_.size()) {
        void* p = buffer_.data() + top_;
        top_ += aligned;
        return p;
    }
    // What does not fit comes from Detour's heap and is remembered for reset, since free does
    // nothing here. top_ stays put, so a smaller request can still use the rest of the buffer.
    void* p = dtAlloc(size, DT_ALLOC_TEMP);
    if (p) overflow_.push_back(p);
    return p;
}

void NavMeshInstance::MeshProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                                           unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) {
        if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
        // The query filter passes only polygons carrying this flag; one left without it could not
        // be found or walked.
        polyFlags[i] = kWalkFlag;
    }
}

NavMeshInstance::NavMeshInstance(uint32_t id, std::shared_ptr<const NavMeshData> data)
    : id_(id), data_(std::move(data)) {
    filter_.setIncludeFlags(kWalkFlag);
    filter_.setExcludeFlags(0);
    placement_[0] = placement_[2] = kPlacementReach;
    placement_[1] = kHeightReach;
    recovery_[0] = recovery_[2] = kRecoveryReach;
    recovery_[1] = kHeightReach;
}

// The crowd refers to the query and the query to the mesh, so they go in that order. After a
// failed Init some pointers are still null, which Detour's free functions accept.
NavMeshInstance::~NavMeshInstance() {
    crowd_.reset();
    dtFreeNavMeshQuery(query_);
    dtFreeTileCache(cache_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMeshInstance> NavMeshInstance::Create(uint32_t id, std::shared_ptr<const NavMeshData> data,
                                                         std::string& error) {
    std::unique_ptr<NavMeshInstance> inst(new NavMeshInstance(id, std::move(data)));
    if (!inst->Init(error)) return nullptr;
    return inst;
}

bool NavMeshInstance::Init(std::string& error) {
    const NavTileSet& ts = data_->tileSet();
    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, ts.origin);
    tcp.cs = ts.cellSize;
    tcp.ch = ts.cellHeight;
    tcp.width = ts.tileSize;
    tcp.height = ts.tileSize;
    tcp.walkableHeight = static_cast<float>(ts.walkableHeight) * ts.cellHeight;
    tcp.walkableRadius = static_cast<float>(ts.walkableRadius) * ts.cellSize;
    tcp.walkableClimb = static_cast<float>(ts.walkableClimb) * ts.cellHeight;
    tcp.maxSimplificationError = 1.3f;  // cells
    tcp.maxTiles = ts.tilesX * ts.tilesY * ts.maxLayers;
    tcp.maxObstacles = ts.maxObstacles;

    cache_ = dtAllocTileCache();
    if (!cache_ || dtStatusFailed(cache_->init(&tcp, &alloc_, &compressor_, &process_))) {
        error = "the tile cache cannot be set up";
        return false;
    }

    dtNavMeshParams nmp{};
    dtVcopy(nmp.orig, ts.origin);
    nmp.tileWidth = static_cast<float>(ts.tileSize) * ts.cellSize;
    nmp.tileHeight = nmp.tileWidth;
    nmp.maxTiles = tcp.maxTiles;
    const int tileBits = Ilog2Ceil(static_cast<unsigned>(std::max(1, tcp.maxTiles)));
    // A 32-bit polygon reference holds a salt, a tile and a polygon index, and Detour refuses a
    // mesh that leaves the salt fewer than 10 bits. Tile and polygon thus share 22: 150 tiles take
    // 8 bits, which leaves 14, or 16384 polygons per tile.
    nmp.maxPolys = 1 << std::min(16, 22 - tileBits);
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(&nmp))) {
        error = "the navigation mesh cannot be set up";
        return false;
    }

    for (const NavTileLayer& layer : ts.layers) {
        const int size = static_cast<int>(layer.data.size());
        // The cache takes ownership and releases the block with dtFree, so it gets a dtAlloc copy
        // and the shared data stays usable for other instances. When addTile fails, ownership has
        // not passed and the copy is freed below.
        auto* copy = static_cast<unsigned char*>(dtAlloc(layer.data.size(), DT_ALLOC_PERM));
        if (!copy) {
            error = "out of memory";
            return false;
        }
        std::memcpy(copy, layer.data.data(), layer.data.size());
        if (dtStatusFailed(cache_->addTile(copy, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(copy);
            error =
                "tile " + std::to_string(layer.tx) + "," + std::to_string(layer.ty) + " is not a valid layer";
            return false;
        }
    }
    // A separate pass, because building a cell uses the layers the cache holds at that moment, so
    // all must be in.
    for (const NavTileLayer& layer : ts.layers) {
        if (layer.layer != 0) continue;  // buildNavMeshTilesAt builds every layer of the cell
        if (dtStatusFailed(cache_->buildNavMeshTilesAt(layer.tx, layer.ty, mesh_))) {
            error = "tile " + std::to_string(layer.tx) + "," + std::to_string(layer.ty) + " cannot be built";
            return false;
        }
    }

    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxNodes))) {
        error = "the path query cannot be set up";
        return false;
    }
    crowd_ = std::make_unique<NavCrowd>(*this, *query_, filter_);
    return true;
}

bool NavMeshInstance::Nearest(const float* p, const float* halfExtents, dtPolyRef* ref,
                              float* nearest) const {
    *ref = 0;
    // Detour leaves the nearest point unwritten when the box holds no matching polygon, so it may
    // be read only after true.
    query_->findNearestPoly(p, halfExtents, &filter_, ref, nearest);
    return *ref != 0;
}

CrowdPathStatus NavMeshInstance::PlanPath(dtPolyRef startRef, const float* startPos, const float* goal,
                                          dtPolyRef* path, int* n, int maxPath, float* end) {
    *n = 0;
    dtPolyRef endRef = 0;
    float endPos[3];
    if (!startRef || !Nearest(goal, placement_, &endRef, endPos)) return CrowdPathStatus::Invalid;
    dtStatus st = query_->findPath(startRef, endRef, startPos, endPos, &filter_, path, n, maxPath);
    if (dtStatusFailed(st) || *n == 0) return CrowdPathStatus::Invalid;
    // Detour ends a path short when the goal is cut off, when the search runs out of nodes or when
    // maxPath polygons are too few. The end is then pulled back to the nearest point on the last
    // polygon reached.
    if (path[*n - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT)) {
        query_->closestPointOnPoly(path[*n - 1], endPos, end, nullptr);
        return CrowdPathStatus::Partial;
    }
    dtVcopy(end, endPos);
    return CrowdPathStatus::Complete;
}

// A coarse test that ignores the rotation: the longer half side times just over the root of 2
// covers the box at any angle. Halves of 3 and 1 give 4.24, though the half diagonal is 3.16.
bool NavMeshInstance::Overlaps(const NavObstacleShape& shape) const {
    const float reach =
        (shape.box ? std::max(shape.halfExtents.x, shape.halfExtents.y) * 1.4143f : shape.radius) +
        data_->tileSet().agentRadius;
    const Vec2 lo = data_->boundsMin(), hi = data_->boundsMax();
    return shape.center.x + reach >= lo.x && shape.center.x - reach <= hi.x &&
           shape.center.y + reach >= lo.y && shape.center.y - reach <= hi.y;
}

// Must run before a request is queued. With 60 tiles pending, a change of 8 would make 68, so it
// flushes first. A tile touched by two changes counts twice, which only makes the flush come
// sooner.
void NavMeshInstance::MakeRoom(int tiles) {
    if (pendingRequests_ + 1 > kMaxRequests || pendingTiles_ + tiles > kMaxRequests) Flush();
}

dtObstacleRef NavMeshInstance::AddObstacle(const NavObstacleShape& shape) {
    const float grow = data_->tileSet().agentRadius;
    float bmin[3], bmax[3];
    float center[3];
    ToNav(shape.center, center);
    const bool rotated = shape.box && std::fmod(std::fabs(shape.rotation), 90.0f) > 1e-3f &&
                         std::fmod(std::fabs(shape.rotation), 90.0f) < 90.0f - 1e-3f;
    Vec2 half = shape.halfExtents + Vec2{grow, grow};
    float reach;
    if (!shape.box) {
        reach = shape.radius + grow;
    } else if (rotated) {
        reach = half.Length();
    } else {
        // A quarter turn swaps the box's sides.
        const int quarter = static_cast<int>(std::lround(shape.rotation / 90.0f));
        // 270 degrees is 3 quarters and swaps, 180 is 2 and does not; -90 leaves a remainder of
        // -1, hence the test against 0.
        if (quarter % 2 != 0) std::swap(half.x, half.y);
        reach = 0;
    }
    if (shape.box && !rotated) {
        bmin[0] = center[0] - half.x;
        bmin[2] = center[2] - half.y;
        bmax[0] = center[0] + half.x;
        bmax[2] = center[2] + half.y;
    } else {
        bmin[0] = center[0] - reach;
        bmin[2] = center[2] - reach;
        bmax[0] = center[0] + reach;
        bmax[2] = center[2] + reach;
    }
    bmin[1] = kObstacleLow;
    bmax[1] = kObstacleHigh;

    dtCompressedTileRef touched[kMaxRequests];
    int ntouched = 0;
    cache_->queryTiles(bmin, bmax, touched, &ntouched, kMaxRequests);
    if (ntouched > DT_MAX_TOUCHED_TILES)
        LogError("A navigation obstacle at (" + std::to_string(shape.center.x) + ", " +
                 std::to_string(shape.center.y) + ") spans " + std::to_string(ntouched) + " tiles of '" +
                 data_->name() + "'; only " + std::to_string(DT_MAX_TOUCHED_TILES) + " of them are carved");
    MakeRoom(std::min(ntouched, DT_MAX_TOUCHED_TILES));

    dtObstacleRef ref = 0;
    dtStatus st;
    if (!shape.box) {
        float base[3] = {center[0], kObstacleLow, center[2]};
        st = cache_->addObstacle(base, reach, kObstacleHigh - kObstacleLow, &ref);
    } else if (rotated) {
        float halfExt[3] = {half.x, (kObstacleHigh - kObstacleLow) * 0.5f, half.y};
        float mid[3] = {center[0], (kObstacleHigh + kObstacleLow) * 0.5f, center[2]};
        // Detour turns boxes the other way round from the game's rotation about z.
        st = cache_->addBoxObstacle(mid, halfExt, -shape.rotation * kDegToRad, &ref);
    } else {
        st = cache_->addBoxObstacle(bmin, bmax, &ref);
    }
    if (dtStatusFailed(st)) {
        LogError("Navigation mesh '" + data_->name() + "' holds no more obstacles (" +
                 std::to_string(data_->tileSet().maxObstacles) + " at most)");
        return 0;
    }
    ++pendingRequests_;
    pendingTiles_ += std::min(ntouched, DT_MAX_TOUCHED_TILES);
    return ref;
}

void NavMeshInstance::RemoveObstacle(dtObstacleRef ref) {
    if (!ref) return;
    const dtTileCacheObstacle* ob = cache_->getObstacleByRef(ref);
    // An obstacle whose add is still queued has no tiles recorded yet and counts as one; for a
    // reference the cache does not know, the largest number is assumed.
    const int tiles = ob ? std::max<int>(ob->ntouched, 1) : DT_MAX_TOUCHED_TILES;
    MakeRoom(tiles);
    // The obstacle's place in the cache becomes free only once an update has carried out the
    // removal.
    if (dtStatusFailed(cache_->removeObstacle(ref))) return;
    ++pendingRequests_;
    pendingTiles_ += tiles;
}

void NavMeshInstance::Flush() {
    if (pendingRequests_ == 0) return;
    // Rebuilding a tile gives its polygons new references, so whoever stored old ones has to check
    // them again.
    ++version_;
    bool upToDate = false;
    while (!upToDate) {
        // Each call takes in waiting requests and rebuilds at most one tile, so three touched
        // tiles need three calls.
        dtStatus st = cache_->update(0, mesh_, &upToDate);
        if (dtStatusFailed(st)) {
            LogError("Navigation mesh '" + data_->name() +
                     "': a tile could not be rebuilt after an obstacle change");
            break;
        }
    }
    pendingRequests_ = 0;
    pendingTiles_ = 0;
}

}  // namespace engine::detail

#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavTileCompressor.h"

// One added navigation mesh, live: the Detour mesh made from the data's tile-cache layers,
// its tile cache (which rebuilds tiles as obstacles carve), the query object every path and
// sample goes through, and the crowd of agents standing on it. Owned by the navigation
// system between NavMesh::AddNavMeshData and RemoveNavMeshData.
namespace engine::detail {

// A carving footprint in world x/y, before it is widened by the mesh's agent radius.
struct NavObstacleShape {
    bool box = true;
    Vec2 center{};
    Vec2 halfExtents{0.5f, 0.5f};  // box
    float rotation = 0;            // box, degrees about z
    float radius = 0.5f;           // cylinder
    bool operator==(const NavObstacleShape&) const = default;
};

class NavMeshInstance {
  public:
    // Makes the live mesh; null with the reason in `error` when Detour refuses the data.
    static std::unique_ptr<NavMeshInstance> Create(uint32_t id, std::shared_ptr<const NavMeshData> data,
                                                   std::string& error);
    ~NavMeshInstance();
    NavMeshInstance(const NavMeshInstance&) = delete;
    NavMeshInstance& operator=(const NavMeshInstance&) = delete;

    uint32_t id() const { return id_; }
    const NavMeshData& data() const { return *data_; }
    dtNavMesh& mesh() { return *mesh_; }
    dtNavMeshQuery& query() { return *query_; }
    const dtQueryFilter& filter() const { return filter_; }
    NavCrowd& crowd() { return *crowd_; }

    // Half extents (navigation coordinates) within which a point is put onto the mesh: for
    // agents, path ends and warps; and the wider reach used when the ground under an agent
    // was carved away.
    const float* PlacementExtents() const { return placement_; }
    const float* RecoveryExtents() const { return recovery_; }

    // The polygon nearest to p (navigation coordinates) within the half extents.
    bool Nearest(const float* p, const float* halfExtents, dtPolyRef* ref, float* nearest) const;

    // Plans from startPos on startRef towards goal (put onto the mesh within the placement
    // extents). Fills path, its length and the point it ends at; Partial when the goal cannot
    // be reached and the path ends as near to it as the mesh allows.
    CrowdPathStatus PlanPath(dtPolyRef startRef, const float* startPos, const float* goal, dtPolyRef* path,
                             int* n, int maxPath, float* end);

    // Carving. Adds and removals are queued and take effect at the next Flush.
    bool Overlaps(const NavObstacleShape& shape) const;
    dtObstacleRef AddObstacle(const NavObstacleShape& shape);  // 0 when the cache is full
    void RemoveObstacle(dtObstacleRef ref);
    // Rebuilds every tile a queued change touches, so that the next query sees it.
    void Flush();
    bool hasPendingChanges() const { return pendingRequests_ > 0; }
    // Counts the flushes that rebuilt tiles: what was learnt about the polygons under an older
    // count may no longer hold.
    uint64_t version() const { return version_; }

  private:
    NavMeshInstance(uint32_t id, std::shared_ptr<const NavMeshData> data);
    bool Init(std::string& error);
    void MakeRoom(int tiles);

    // Scratch memory for tile rebuilds: handed out in order and taken back all at once.
    class TileAlloc : public dtTileCacheAlloc {
      public:
        ~TileAlloc() override;
        void reset() override;
        void* alloc(const size_t size) override;
        void free(void*) override {}

      private:
        std::vector<unsigned char> buffer_ = std::vector<unsigned char>(256 * 1024);
        size_t top_ = 0;
        std::vector<void*> overflow_;
    };

    // Gives every rebuilt polygon the walkable flag the query filter asks for.
    class MeshProcess : public dtTileCacheMeshProcess {
      public:
        void process(struct dtNavMeshCreateParams* params, unsigned char* polyAreas,
                     unsigned short* polyFlags) override;
    };

    uint32_t id_;
    std::shared_ptr<const NavMeshData> data_;
    TileAlloc alloc_;
    NavTileCompressor compressor_;
    MeshProcess process_;
    dtNavMesh* mesh_ = nullptr;
    dtTileCache* cache_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    std::unique_ptr<NavCrowd> crowd_;
    float placement_[3];
    float recovery_[3];
    int pendingRequests_ = 0;
    int pendingTiles_ = 0;
    uint64_t version_ = 0;
};

}  // namespace engine::detail

/*
 * Turns walkable and hole outlines into compressed tile-cache layers. Outlines are first cut into
 * triangles, whose walkable bounds fix the tile grid. Each tile then goes through Recast in a
 * fixed order: rasterise the walkable triangles, compact, blank out the holes, erode by the agent
 * radius, split into layers, compress. Tiles share no intermediate result, only the triangle lists
 * and the growing output set. Failures return false with a reason in the error string.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourCommon.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavCoords.h"
#include "engine/nav/NavTileCompressor.h"

namespace engine::detail {
namespace {

// The ground is flat at height 0; the voxel column spans this much below and above it.
constexpr float kGroundMin = -1.0f;
constexpr float kGroundMax = 1.0f;
constexpr float kCellHeight = 0.2f;
constexpr float kAgentHeight = 2.0f;  // world units; the map has no ceilings

// Twice the signed area of triangle o, a, b: positive when the turn is counter-clockwise, zero
// when the points lie on a line. For (0,0), (1,0), (0,1) it gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise triangle; points on an edge count as inside so that no ear is cut
    // through a touching corner.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Passes Recast's error lines on to the caller.
class BuildContext : public rcContext {
  public:
    // Logging must be on for doLog to be called at all; timers are not needed.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

  protected:
    // Each error replaces the one before, so the last is what Build reports. The clamp stops a
    // negative length from turning into a huge size_t.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(0, len)));
    }
};

// Recast objects must go back through Recast's own free functions, not delete. With these deleters
// the unique_ptrs in Build release them on each early return too.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

struct Box {
    float minX, minY, maxX, maxY;
    // Boxes that merely touch count as overlapping, so a triangle ending exactly on a tile's edge
    // is still handed to that tile.
    bool Overlaps(const Box& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

Box BoundsOf(const NavTriangle& t) {
    return {std::min({t[0].x, t[1].x, t[2].x}), std::min({t[0].y, t[1].y, t[2].y}),
            std::max({t[0].x, t[1].x, t[2].x}), std::max({t[0].y, t[1].y, t[2].y})};
}

// Adds nine floats, three corners of three coordinates; Build divides by nine to get the triangle
// count back.
void AppendTriangle(const NavTriangle& t, std::vector<float>& verts) {
    for (const Vec2& p : t) {
        float v[3];
        ToNav(p, v);
        verts.insert(verts.end(), v, v + 3);
    }
}

}  // namespace

// Erosion radius in whole cells, rounded up, plus three spare cells. The small subtraction keeps a
// quotient that is a hair above a whole number from costing an extra cell. Radius 0.5 with cells
// of 0.25 gives 2 + 3 = 5; radius 0 gives 3.
int NavMeshBuilder::BorderCells(const NavMeshBuildSettings& settings) {
    int radius = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize - 1e-4f));
    return radius + 3;
}

std::vector<NavTriangle> NavMeshBuilder::Triangulate(const std::vector<Vec2>& polygon) {
    std::vector<Vec2> p;
    // Corners within a millionth of a unit of the previous one are merged, and the loop below does
    // the same across the seam, so an outline that repeats its first point at the end works too.
    for (Vec2 v : polygon)
        if (p.empty() || (v - p.back()).SqrLength() > 1e-12f) p.push_back(v);
    while (p.size() > 1 && (p.front() - p.back()).SqrLength() <= 1e-12f) p.pop_back();
    std::vector<NavTriangle> out;
    if (p.size() < 3) return out;
    // Shoelace sum, twice the signed area; doubles limit the rounding loss for outlines far from
    // the origin. A negative sum means clockwise, and the order is then reversed because both the
    // ear test and InTriangle expect counter-clockwise corners.
    double area = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % p.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (std::fabs(area) < 1e-9) return out;
    if (area < 0) std::reverse(p.begin(), p.end());

    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Each pass removes one corner or gives up, so the loop ends. For the unit square (0,0),
    // (1,0), (1,1), (0,1) the corner at (0,0) is cut first, giving (0,1), (0,0), (1,0); the three
    // corners left form the second triangle after the loop.
    while (idx.size() > 3) {
        const size_t m = idx.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            size_t ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
            const Vec2 &a = p[ia], &b = p[ib], &c = p[ic];
            if (Cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
            bool blocked = false;
            // An ear may be cut only if no other remaining corner lies in it; otherwise the
            // triangle would cover ground outside the outline.
            for (size_t j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (InTriangle(p[j], a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            out.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (clipped) continue;
        // No ear: drop a flat corner if there is one, otherwise the outline crosses itself.
        bool dropped = false;
        // A flat corner encloses no area, so it goes without a triangle, and its neighbours may
        // then form an ear.
        for (size_t i = 0; i < m; ++i) {
            const Vec2& a = p[idx[(i + m - 1) % m]];
            const Vec2& b = p[idx[i]];
            const Vec2& c = p[idx[(i + 1) % m]];
            if (std::fabs(Cross(a, b, c)) <= 1e-9f) {
                idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
                dropped = true;
                break;
            }
        }
        // Triangles already cut are thrown away, so the caller sees an empty result rather than
        // half a shape.
        if (!dropped) return {};
    }
    // The last three corners can themselves be flat, in which case they add nothing.
    if (idx.size() == 3 && Cross(p[idx[0]], p[idx[1]], p[idx[2]]) > 1e-9f)
        out.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
    return out;
}

bool NavMeshBuilder::Build(const NavMeshBuildSettings& settings, const std::vector<NavShape>& shapes,
                           NavTileSet& out, std::string& error) {
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    if (!(settings.cellSize >= 0.05f && settings.cellSize <= 10.0f)) {
        error = "cell size must lie in [0.05, 10] world units";
        return false;
    }
    if (!(settings.agentRadius >= 0 && settings.agentRadius <= 50.0f)) {
        error = "agent radius must lie in [0, 50] world units";
        return false;
    }
    const int border = BorderCells(settings);
    // Capping the bordered width at 255 cells lets the layer sizes and limits fit the unsigned
    // char fields of the tile header. With a border of 5 the tile size may be at most 245.
    if (settings.tileSize < 16 || settings.tileSize + 2 * border > 255) {
        error = "tile size must lie in [16, " + std::to_string(255 - 2 * border) + "] cells";
        return false;
    }
    if (settings.maxObstacles < 1 || settings.maxObstacles > 65535) {
        error = "obstacle count must lie in [1, 65535]";
        return false;
    }

    std::vector<NavTriangle> walk, holes;
    for (size_t i = 0; i < shapes.size(); ++i) {
        auto tris = Triangulate(shapes[i].outline);
        // One bad outline fails the whole build, whether it is ground or a hole; the index in the
        // message is its position in the shapes list.
        if (tris.empty()) {
            error = "area " + std::to_string(i) + " has no surface or crosses itself";
            return false;
        }
        auto& into = shapes[i].walkable ? walk : holes;
        into.insert(into.end(), tris.begin(), tris.end());
    }
    if (walk.empty()) {
        error = "nothing is walkable";
        return false;
    }

    // Only walkable triangles set the extent; a hole reaching beyond them does not enlarge the
    // grid.
    Box bounds = BoundsOf(walk[0]);
    for (const auto& t : walk) {
        Box b = BoundsOf(t);
        bounds = {std::min(bounds.minX, b.minX), std::min(bounds.minY, b.minY), std::max(bounds.maxX, b.maxX),
                  std::max(bounds.maxY, b.maxY)};
    }

    const float cs = settings.cellSize;
    // Refusals above leave the caller's set untouched, but from here on a failure can leave it
    // partly filled, so its content counts only when true is returned.
    out = NavTileSet{};
    out.cellSize = cs;
    out.cellHeight = kCellHeight;
    out.tileSize = settings.tileSize;
    out.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / kCellHeight));
    out.walkableClimb = 1;
    // Takes off the three spare cells that BorderCells added, leaving the erosion radius; the two
    // numbers must change together.
    out.walkableRadius = border - 3;
    out.agentRadius = settings.agentRadius;
    out.maxObstacles = settings.maxObstacles;
    out.boundsMin = {bounds.minX, bounds.minY};
    out.boundsMax = {bounds.maxX, bounds.maxY};
    out.origin[0] = bounds.minX;
    out.origin[1] = kGroundMin;
    out.origin[2] = bounds.minY;
    const float tileWorld = static_cast<float>(settings.tileSize) * cs;
    // Rounded up so that the last tile covers the remainder: 100 units with tiles of 12 need 9.
    // The minimum of one guards against a zero count.
    out.tilesX = std::max(1, static_cast<int>(std::ceil((bounds.maxX - bounds.minX) / tileWorld)));
    out.tilesY = std::max(1, static_cast<int>(std::ceil((bounds.maxY - bounds.minY) / tileWorld)));
    if (out.tilesX * out.tilesY > (1 << 14)) {
        error = "the map needs more than 16384 tiles; raise the cell or tile size";
        return false;
    }

    std::vector<Box> walkBounds, holeBounds;
    for (const auto& t : walk) walkBounds.push_back(BoundsOf(t));
    for (const auto& t : holes) holeBounds.push_back(BoundsOf(t));

    BuildContext ctx;
    NavTileCompressor compressor;
    const int width = settings.tileSize + 2 * border;
    std::vector<float> verts;
    std::vector<unsigned char> areas;
    for (int ty = 0; ty < out.tilesY; ++ty) {
        for (int tx = 0; tx < out.tilesX; ++tx) {
            // The box starts one border before the tile proper and ends one border after it. With
            // 48 cells of 0.25 and a border of 5, tile 1 starts at origin + 12 - 1.25 = 10.75 and
            // spans 58 cells, up to 25.25.
            float bmin[3] = {
                out.origin[0] + static_cast<float>(tx) * tileWorld - static_cast<float>(border) * cs,
                kGroundMin,
                out.origin[2] + static_cast<float>(ty) * tileWorld - static_cast<float>(border) * cs};
            float bmax[3] = {bmin[0] + static_cast<float>(width) * cs, kGroundMax,
                             bmin[2] + static_cast<float>(width) * cs};
            Box tileBox{bmin[0], bmin[2], bmax[0], bmax[2]};

            verts.clear();
            for (size_t i = 0; i < walk.size(); ++i)
                if (walkBounds[i].Overlaps(tileBox)) AppendTriangle(walk[i], verts);
            // Tiles without walkable triangles get no layer at all, so the layer list can be
            // shorter than the grid.
            if (verts.empty()) continue;
            const int ntris = static_cast<int>(verts.size() / 9);
            // Marked walkable outright rather than by Recast's slope test, which depends on
            // triangle winding; the ground here is flat.
            areas.assign(static_cast<size_t>(ntris), RC_WALKABLE_AREA);

            std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
            std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
            std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
            // The order matters: allocations are checked before they are dereferenced, and each
            // step works on the result of the one before.
            if (!hf || !chf || !lset ||
                !rcCreateHeightfield(&ctx, *hf, width, width, bmin, bmax, cs, kCellHeight) ||
                !rcRasterizeTriangles(&ctx, verts.data(), areas.data(), ntris, *hf, out.walkableClimb) ||
                !rcBuildCompactHeightfield(&ctx, out.walkableHeight, out.walkableClimb, *hf, *chf)) {
                error = "rasterising tile " + std::to_string(tx) + "," + std::to_string(ty) +
                        " failed: " + ctx.lastError;
                return false;
            }
            // The compact field holds what the later steps need, so the raw one is released early.
            hf.reset();
            // Holes are blanked before the erosion so that agents keep their radius clear of hole
            // edges as well as outer ones. They also win over walkable ground wherever the two
            // overlap, whatever the order of the shapes. Working by triangle meets Recast's demand
            // for convex polygons.
            for (size_t i = 0; i < holes.size(); ++i) {
                if (!holeBounds[i].Overlaps(tileBox)) continue;
                std::vector<float> poly;
                AppendTriangle(holes[i], poly);
                rcMarkConvexPolyArea(&ctx, poly.data(), 3, kGroundMin, kGroundMax, RC_NULL_AREA, *chf);
            }
            // Erosion runs over the bordered field, so ground beyond the tile line is known and
            // the line itself is not mistaken for a wall. Passing the border to the layer step
            // then leaves those extra cells out.
            if (!rcErodeWalkableArea(&ctx, out.walkableRadius, *chf) ||
                !rcBuildHeightfieldLayers(&ctx, *chf, border, out.walkableHeight, *lset)) {
                error = "layering tile " + std::to_string(tx) + "," + std::to_string(ty) +
                        " failed: " + ctx.lastError;
                return false;
            }
            out.maxLayers = std::max(out.maxLayers, lset->nlayers);
            for (int i = 0; i < lset->nlayers; ++i) {
                const rcHeightfieldLayer& layer = lset->layers[i];
                dtTileCacheLayerHeader header{};
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                header.ty = ty;
                header.tlayer = i;
                dtVcopy(header.bmin, layer.bmin);
                dtVcopy(header.bmax, layer.bmax);
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                unsigned char* data = nullptr;
                int size = 0;
                dtStatus st = dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                    layer.cons, &data, &size);
                if (dtStatusFailed(st)) {
                    error = "packing tile " + std::to_string(tx) + "," + std::to_string(ty) + " failed";
                    return false;
                }
                NavTileLayer tile;
                tile.tx = tx;
                tile.ty = ty;
                tile.layer = i;
                // Detour allocated the buffer, so the bytes are copied into the tile's own vector
                // and the original is returned through dtFree.
                tile.data.assign(data, data + size);
                dtFree(data);
                out.layers.push_back(std::move(tile));
            }
        }
    }
    // Reached when erosion eats everything: a strip 0.8 wide with radius 0.5 loses its whole width
    // from both sides.
    if (out.layers.empty()) {
        error = "no walkable ground is left once the edges are kept clear by the agent radius";
        return false;
    }
    return true;
}

}  // namespace engine::detail

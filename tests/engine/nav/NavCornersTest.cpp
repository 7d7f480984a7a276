/*
 * Holds the crowd's own path geometry to Detour's, result by result. The fixture adds a field of
 * walls and pillars to a fresh runtime, and the tests put the same input through both routes: the
 * next corners of walking agents, whole straightened paths, and closest points on polygon
 * boundaries. Results are compared with memcmp, so a difference in the last bit of a float fails.
 * Obstacles are carved into the mesh along the way, so that what the crowd keeps or tabulates must
 * follow the change. Counters checked at the end of each test make sure that the harder cases
 * really came up.
 */
#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourPathCorridor.h>

#include <cstring>
#include <vector>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavCoords.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshInstance.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "support/NavAreas.h"

namespace {

using engine::Vec2;
using engine::detail::CrowdAgent;

using testsupport::AddArea;

// A 96 × 64 field with two long walls and a scatter of pillars of odd sizes, so that paths
// bend at many corners and cross tile borders where the polygons on either side do not meet
// edge to edge.
std::shared_ptr<const engine::NavMeshData> PillarField() {
    // This object only carries the areas for Build. The last argument of AddArea tells walkable
    // ground from holes: the field spans x 0 to 96 and y 0 to 64, and the first wall, centred on
    // (30, 20), spans x 8 to 52 and y 18.5 to 21.5.
    engine::GameObject nav("nav");
    nav.AddComponent<engine::NavSurface>();
    AddArea(nav, {48, 32}, {96, 64}, true);
    AddArea(nav, {30, 20}, {44, 3}, false);
    AddArea(nav, {66, 44}, {44, 3}, false);
    // The fixed seed repeats the same pillars on each run. They may overlap each other or the
    // walls, which adds to the odd shapes.
    engine::Random rng(5);
    for (int i = 0; i < 24; ++i)
        AddArea(nav, {rng.Range(6.0f, 90.0f), rng.Range(6.0f, 58.0f)},
                {rng.Range(0.7f, 3.3f), rng.Range(0.7f, 3.3f)}, false);
    return engine::NavMeshData::Build(nav, "pillars");
}

// A fresh runtime with the pillar field's mesh added.
class NavCorners : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::RegisterNavigationTypes();
        handle = engine::NavMesh::AddNavMeshData(PillarField());
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use inst
        // without checking it for null.
        ASSERT_TRUE(handle.valid());
        inst = engine::detail::NavSystem::Get().Instance(handle.id);
        ASSERT_NE(inst, nullptr);
    }

    // Declared first, so it is built before and destroyed after the handle and the pointer that
    // refer into it.
    engine::Runtime runtime;
    engine::NavMeshDataInstance handle;
    // Borrowed from the NavSystem. The tests go on using it after carving, so they rely on the
    // instance staying in place while its mesh changes.
    engine::detail::NavMeshInstance* inst = nullptr;
};

// Every agent's next corners as the crowd finds them (with the corridor end and the funnel
// tail kept between steps) equal the corridor's own, points, flags and polygons bit for bit,
// step after step while a crowd crosses the field and while obstacles are carved into the
// mesh under it and taken out again.
TEST_F(NavCorners, AreTheCorridorsOwnAsTheCrowdWalksAndTheMeshIsCarved) {
    engine::Random rng(11);
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < 80; ++i) {
        auto& obj = engine::CreateObject("agent");
        obj.SetPosition({rng.Range(2.0f, 94.0f), rng.Range(2.0f, 62.0f), 0});
        auto& agent = obj.AddComponent<engine::NavMeshAgent>();
        agent.SetRadius(0.4f);
        agent.SetSpeed(rng.Range(3.0f, 7.0f));
        agent.SetObstacleAvoidanceType(engine::ObstacleAvoidanceType::LowQuality);
        // An agent that gets no destination, for instance one without a route, stays in the field
        // as something to avoid but is not compared. The check below makes sure that enough of the
        // 80 remain.
        if (agent.SetDestination({rng.Range(2.0f, 94.0f), rng.Range(2.0f, 62.0f)})) agents.push_back(&agent);
    }
    ASSERT_GT(agents.size(), 60u);

    // Each agent's corridor end and funnel tail kept between steps, as the crowd keeps its own.
    std::vector<engine::detail::PathEnd> ends(agents.size());
    std::vector<engine::detail::FunnelTail> tails(agents.size());
    std::vector<engine::NavMeshObstacle*> carved;
    // These count the comparisons made, those with more than one corner ahead, and those after
    // which a funnel tail was being kept.
    long compared = 0, bent = 0, kept = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // Four obstacles are carved at frame 60 and four more at 120, and all eight are removed at
        // 180. At 200 every third agent gets a new destination, so the ends and tails kept for it
        // meet a changed corridor.
        if (frame == 60 || frame == 120) {
            for (int k = 0; k < 4; ++k) {
                auto& obj = engine::CreateObject("blocker");
                obj.SetPosition({rng.Range(10.0f, 86.0f), rng.Range(8.0f, 56.0f), 0});
                auto& obstacle = obj.AddComponent<engine::NavMeshObstacle>();
                obstacle.SetSize({rng.Range(1.0f, 4.0f), rng.Range(1.0f, 4.0f)});
                carved.push_back(&obstacle);
            }
        }
        if (frame == 180)
            for (auto* o : carved) engine::Destroy(o->gameObject());
        if (frame == 200)
            for (size_t k = 0; k < agents.size(); k += 3)
                agents[k]->SetDestination({rng.Range(2.0f, 94.0f), rng.Range(2.0f, 62.0f)});
        runtime.Frame();
        for (size_t k = 0; k < agents.size(); ++k) {
            CrowdAgent* c = engine::detail::NavSystem::Get().CrowdAgentOf(*agents[k]);
            if (!c || !c->hasPath) continue;
            // Zeroed because the memcmp calls below cover the whole arrays, including slots past
            // the last corner. Each corner takes three floats.
            float want[CrowdAgent::kMaxCorners * 3] = {}, got[CrowdAgent::kMaxCorners * 3] = {};
            unsigned char wantFlags[CrowdAgent::kMaxCorners] = {}, gotFlags[CrowdAgent::kMaxCorners] = {};
            dtPolyRef wantPolys[CrowdAgent::kMaxCorners] = {}, gotPolys[CrowdAgent::kMaxCorners] = {};
            const int n = c->corridor.findCorners(want, wantFlags, wantPolys, CrowdAgent::kMaxCorners,
                                                  &inst->query(), &inst->filter());
            // The slot k belongs to the same agent in every frame. Passing another agent's end or
            // tail would mix state kept for different corridors.
            const int m =
                inst->crowd().FindCorners(c->corridor, got, gotFlags, gotPolys, &ends[k], &tails[k]);
            ASSERT_EQ(m, n) << "frame " << frame;
            EXPECT_EQ(std::memcmp(got, want, sizeof want), 0) << "frame " << frame;
            EXPECT_EQ(std::memcmp(gotFlags, wantFlags, sizeof wantFlags), 0);
            EXPECT_EQ(std::memcmp(gotPolys, wantPolys, sizeof wantPolys), 0);
            ++compared;
            if (n > 1) ++bent;
            if (tails[k].at) ++kept;
        }
    }
    // 80 agents over 240 frames give at most 19,200 comparisons. The limit leaves room for agents
    // that have no path in some frames.
    EXPECT_GT(compared, 10000);
    EXPECT_GT(bent, compared / 4) << "the paths bend: the funnel is tried, not only straight lines";
    EXPECT_GT(kept, compared / 4) << "the funnel's tails are kept between steps";
}

// Whole planned paths straightened through the crowd's portal table equal Detour's own
// straight paths, before and after obstacles carve the field, and over tight funnels
// of many turns.
TEST_F(NavCorners, StraightPathsOfPlannedPathsAreDetoursOwn) {
    constexpr int kMax = 256;
    engine::Random rng(23);
    long turns = 0;
    // The first round plans on the untouched field. The six obstacles placed at its end are there
    // for the second round.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 150; ++i) {
            float from[3], to[3], start[3], end[3];
            engine::detail::ToNav({rng.Range(2.0f, 94.0f), rng.Range(2.0f, 62.0f)}, from);
            engine::detail::ToNav({rng.Range(2.0f, 94.0f), rng.Range(2.0f, 62.0f)}, to);
            dtPolyRef ref = 0;
            // A random start may fall inside a wall or pillar, with no polygon close enough; such
            // a pair is skipped.
            if (!inst->Nearest(from, inst->PlacementExtents(), &ref, start)) continue;
            std::vector<dtPolyRef> polys(engine::detail::NavCrowd::kMaxPath);
            int n = 0;
            // Only invalid plans are skipped, so partial paths are compared too. Both
            // straightenings run to the end point that PlanPath returns, not to the requested one,
            // which may be out of reach.
            if (inst->PlanPath(ref, start, to, polys.data(), &n, static_cast<int>(polys.size()), end) ==
                engine::detail::CrowdPathStatus::Invalid)
                continue;
            float want[kMax * 3] = {}, got[kMax * 3] = {};
            unsigned char wantFlags[kMax] = {}, gotFlags[kMax] = {};
            dtPolyRef wantRefs[kMax] = {}, gotRefs[kMax] = {};
            int wantCount = 0, gotCount = 0;
            inst->query().findStraightPath(start, end, polys.data(), n, want, wantFlags, wantRefs, &wantCount,
                                           kMax);
            ASSERT_TRUE(inst->crowd().StraightPath(start, end, polys.data(), n, got, gotFlags, gotRefs,
                                                   &gotCount, kMax));
            ASSERT_EQ(gotCount, wantCount) << "round " << round << " path " << i;
            EXPECT_EQ(std::memcmp(got, want, sizeof want), 0) << "round " << round << " path " << i;
            EXPECT_EQ(std::memcmp(gotFlags, wantFlags, sizeof wantFlags), 0);
            EXPECT_EQ(std::memcmp(gotRefs, wantRefs, sizeof wantRefs), 0);
            // The count includes the start and end points, so a path of 5 points has 3 turns and a
            // straight one has none.
            turns += wantCount - 2;
        }
        for (int k = 0; k < 6; ++k) {
            auto& obj = engine::CreateObject("blocker");
            obj.SetPosition({rng.Range(10.0f, 86.0f), rng.Range(8.0f, 56.0f), 0});
            obj.AddComponent<engine::NavMeshObstacle>().SetSize(
                {rng.Range(1.0f, 4.0f), rng.Range(1.0f, 4.0f)});
        }
        runtime.Frame();
        // Frame and Flush both come before the next round, which must plan on the mesh with the
        // holes already cut.
        engine::detail::NavSystem::Get().Flush();
    }
    EXPECT_GT(turns, 300) << "the paths turn often enough to try the funnel";
}

// The point of a polygon's boundary nearest to a point is Detour's own, bit for bit, for points
// at every polygon's corners, along its edges, inside and just outside it, on a mesh with
// carved holes.
TEST_F(NavCorners, ClosestPointsOnPolygonsAreDetoursOwn) {
    for (int k = 0; k < 5; ++k) {
        auto& obj = engine::CreateObject("blocker");
        // Fixed places on a diagonal, from (12, 10) to (80, 46), spread the holes over the field.
        obj.SetPosition({12.0f + 17.0f * static_cast<float>(k), 10.0f + 9.0f * static_cast<float>(k), 0});
        obj.AddComponent<engine::NavMeshObstacle>().SetSize({2.5f, 1.5f});
    }
    runtime.Frame();
    engine::detail::NavSystem::Get().Flush();
    const dtNavMesh& nav = *inst->query().getAttachedNavMesh();
    long points = 0, inside = 0;
    // A failed ASSERT leaves only this lambda, so the loops below go on with the next point. A
    // point that fails is not counted.
    const auto check = [&](dtPolyRef ref, const float* p) {
        float want[3] = {}, got[3] = {};
        const bool wantOk = dtStatusSucceed(inst->query().closestPointOnPolyBoundary(ref, p, want));
        const bool gotOk = inst->crowd().ClosestOnPolyBoundary(ref, p, got);
        ASSERT_EQ(gotOk, wantOk);
        ASSERT_EQ(std::memcmp(got, want, sizeof want), 0)
            << "polygon " << ref << " at " << p[0] << ", " << p[2] << ": " << got[0] << ", " << got[2]
            << " against " << want[0] << ", " << want[2];
        ++points;
        // Detour hands back a point inside the polygon unchanged, so an answer equal to the input
        // marks it as inside, or exactly on the boundary.
        if (std::memcmp(want, p, sizeof want) == 0) ++inside;
    };
    // Fractions of the way along an edge. Those next to 0 and 1 try the places where the nearest
    // point switches from an edge to a corner.
    const float along[] = {0.0f, 1e-6f, 0.25f, 1.0f / 3.0f, 0.5f, 0.999999f, 1.0f};
    // Negative values step outwards past the edge, 0 stays on it, and positive ones move inwards.
    // With the seven fractions above this makes 42 points per edge, or 126 for a triangle.
    const float toward[] = {-0.01f, -1e-5f, 0.0f, 1e-5f, 0.3f, 0.999f};  // of the way to the centre
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        // Tile slots that are not in use have no header and hold no polygons to read.
        if (!tile || !tile->header) continue;
        const dtPolyRef base = nav.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            float centre[3] = {};
            // The average of the corners lies inside the polygon because Detour's polygons are
            // convex, so moving towards it from an edge goes inwards.
            for (int v = 0; v < poly.vertCount; ++v) dtVadd(centre, centre, &tile->verts[poly.verts[v] * 3]);
            dtVscale(centre, centre, 1.0f / static_cast<float>(poly.vertCount));
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* a = &tile->verts[poly.verts[v] * 3];
                // The remainder wraps the last corner round to the first, which closes the
                // outline.
                const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
                for (float s : along) {
                    float onEdge[3], p[3];
                    dtVlerp(onEdge, a, b, s);
                    for (float u : toward) {
                        dtVlerp(p, onEdge, centre, u);
                        // The base reference carries the tile's part with polygon index 0, so
                        // OR-ing in i gives the reference of polygon i.
                        check(base | static_cast<dtPolyRef>(i), p);
                    }
                }
            }
        }
    }
    EXPECT_GT(points, 10000);
    // Between a quarter and nine tenths of the points must come back unchanged. Outside that range
    // one of the two cases would hardly be tested.
    EXPECT_GT(inside, points / 4) << "points inside are tried, not only outside ones";
    EXPECT_LT(inside, points * 9 / 10) << "points outside are tried too";
}

}  // namespace

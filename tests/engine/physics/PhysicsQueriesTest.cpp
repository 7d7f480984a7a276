#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;
using physics_test::RunSteps;

namespace {

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name());
    return out;
}

CircleCollider2D& Circle(const std::string& name, Vec2 at, float radius, const char* layer = "Default") {
    auto& o = CreateObject(name);
    o.SetPosition({at.x, at.y, 0});
    o.SetLayer(Layers::Id(layer));
    auto& c = o.AddComponent<CircleCollider2D>();
    c.SetRadius(radius);
    return c;
}

BoxCollider2D& Box(const std::string& name, Vec2 at, Vec2 size, const char* layer = "Default") {
    auto& o = CreateObject(name);
    o.SetPosition({at.x, at.y, 0});
    o.SetLayer(Layers::Id(layer));
    auto& c = o.AddComponent<BoxCollider2D>();
    c.SetSize(size);
    return c;
}

using Names_ = std::vector<std::string>;

// The colliders among `circles` in the world whose world pieces, where their objects stand,
// come within `radius` of `c` (the circle query tested piece by piece), in creation order.
Names_ PiecesInCircle(const std::vector<CircleCollider2D*>& circles, b2Vec2 c, float radius, unsigned mask) {
    Names_ out;
    for (CircleCollider2D* cc : circles) {
        if (!cc->inWorld() || !((mask >> cc->gameObject().layer()) & 1u)) continue;
        std::vector<detail::WorldPiece> pieces;
        b2AABB box;
        detail::HullScratch scratch;
        detail::MakeWorldPieces(*cc, detail::Affine2::World(cc->gameObject()), pieces, box, scratch);
        const b2AABB query{{c.x - radius, c.y - radius}, {c.x + radius, c.y + radius}};
        for (const detail::WorldPiece& p : pieces)
            if (b2TestOverlap(p.box, query) && b2Distance(p.circleShape.m_p, c) <= radius + p.circleShape.m_radius) {
                out.push_back(cc->gameObject().name());
                break;
            }
    }
    return out;
}

}  // namespace

TEST(PhysicsQueries, AnswerInCreationOrderWhateverTheBroadPhaseOrder) {
    Runtime rt;
    // 40 overlapping circles around the origin, created in order but put into the broad
    // phase in a shuffled order, then moved about so the tree is rebuilt in yet another one.
    constexpr int kCount = 40;
    std::vector<GameObject*> objs;
    std::vector<std::string> created;
    for (int i = 0; i < kCount; ++i) {
        auto& c = Circle("c" + std::to_string(i), {0, 0}, 6);
        c.gameObject().SetActive(false);
        objs.push_back(&c.gameObject());
        created.push_back(c.gameObject().name());
    }
    Random rng(7);
    std::vector<int> order(kCount);
    for (int i = 0; i < kCount; ++i) order[i] = i;
    for (int i = kCount - 1; i > 0; --i) std::swap(order[i], order[rng.Range(0, i + 1)]);
    for (int i : order) {
        objs[i]->SetActive(true);
        (void)Physics2D::OverlapPointAll({100, 100});  // builds the newcomer into the tree now
    }
    for (int round = 0; round < 3; ++round) {
        for (int i : order) objs[i]->SetPosition({rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f), 0});
        RunSteps(rt, 1);
    }

    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1)), created);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), created);
    auto& probe = Box("probe", {0, 0}, {2, 2});
    auto withProbe = created;
    withProbe.push_back("probe");
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.5f, 0.5f})), withProbe);
    EXPECT_EQ(Names(Physics2D::OverlapCollider(probe)), created);
}

TEST(PhysicsQueries, LayerMasksChooseTheLayers) {
    Runtime rt;
    Circle("unit", {0, 0}, 1, "unit");
    Circle("enemy", {0.5f, 0}, 1, "enemy");
    Circle("hitbox", {0, 0.5f}, 1, "enemy_hitbox");
    Circle("ignored", {0, 0}, 1, "Ignore Raycast");
    struct Case {
        unsigned mask;
        Names_ expected;
    };
    for (const Case& c :
         {Case{Layers::Mask({"enemy"}), {"enemy"}}, Case{Layers::Mask({"touch", "enemy_hitbox"}), {"hitbox"}},
          Case{Layers::Mask({"nav", "unit"}), {"unit"}}, Case{0, {}},
          Case{Physics2D::kDefaultRaycastLayers, {"unit", "enemy", "hitbox"}},
          Case{Physics2D::kAllLayers, {"unit", "enemy", "hitbox", "ignored"}}}) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.2f, c.mask)), c.expected);
        EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.2f, 0.2f}, c.mask)), c.expected);
    }
}

TEST(PhysicsQueries, CircleOverlapCountsTouchingAndPolygonsExactly) {
    Runtime rt;
    // An enemy collider exactly at the range is found; a hair beyond it is not.
    Circle("at", {30, 0}, 0.5f);
    Circle("beyond", {0, -30.51f}, 0.5f);
    Box("box", {-30.5f, 0}, {1, 1});  // its right edge touches the circle
    Box("corner", {23, 23}, {2, 2});  // in the circle's box, but its corner lies 1.1 outside
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 29.5f)), (Names_{"at"}));
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 30)), (Names_{"at", "box"}));
}

// Circle queries among circles under moved, turned and scaled parents, placed at random and
// right at the border of touching, with one object's layer changed after the step: the answer
// is the one the colliders' own world pieces give, tested one by one, in creation order.
TEST(PhysicsQueries, CircleOverlapAgreesWithEachCollidersPieces) {
    struct Case {
        const char* name;
        float spread;  // how far the colliders are strewn
        float scale;   // the parents' scale
        bool turned;
    };
    for (const Case& tc : {Case{"near", 60, 1, false}, Case{"turned and scaled", 200, 1.7f, true},
                           Case{"far out", 2.0e5f, 0.4f, true}}) {
        SCOPED_TRACE(tc.name);
        Runtime rt;
        Random rng(5);
        std::vector<CircleCollider2D*> circles;
        for (int i = 0; i < 120; ++i) {
            auto& parent = CreateObject("p" + std::to_string(i));
            parent.SetPosition({tc.spread * rng.Range(-1.0f, 1.0f), tc.spread * rng.Range(-1.0f, 1.0f), 0});
            parent.SetLocalScale({tc.scale, tc.scale * (i % 3 == 0 ? 0.5f : 1.0f), 1});
            if (tc.turned) parent.SetLocalRotation(rng.Range(-180.0f, 180.0f));
            auto& c = Circle("c" + std::to_string(i), {0, 0}, rng.Range(0.5f, 6.0f), i % 2 ? "enemy" : "unit");
            c.gameObject().SetParent(parent, false);
            c.gameObject().SetLocalPosition({rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f), 0});
            c.SetOffset({i % 4 == 0 ? 1.5f : 0.0f, 0});
            circles.push_back(&c);
        }
        RunSteps(rt, 1);
        circles[7]->gameObject().SetLayer(Layers::Id("unit"));  // queries read the layer as it is now
        auto expected = [&](b2Vec2 c, float radius, unsigned mask) { return PiecesInCircle(circles, c, radius, mask); };
        int found = 0;
        const Vec3 moved = circles[7]->gameObject().position();
        for (const unsigned mask : {Layers::Mask({"enemy"}), Layers::Mask({"unit"})})
            EXPECT_EQ(Names(Physics2D::OverlapCircleAll({moved.x, moved.y}, 0.1f, mask)),
                      expected({moved.x, moved.y}, 0.1f, mask));
        for (int q = 0; q < 300; ++q) {
            const unsigned mask = q % 3 == 0 ? Layers::Mask({"enemy"}) : Physics2D::kAllLayers;
            b2Vec2 c{tc.spread * rng.Range(-1.0f, 1.0f), tc.spread * rng.Range(-1.0f, 1.0f)};
            float radius = rng.Range(1.0f, 40.0f) * tc.scale;
            if (q % 2 == 0) {
                // Right at the border of a collider's circle, along an axis or not.
                std::vector<detail::WorldPiece> pieces;
                b2AABB box;
                detail::HullScratch scratch;
                const CircleCollider2D& cc = *circles[static_cast<size_t>(q / 2) % circles.size()];
                detail::MakeWorldPieces(cc, detail::Affine2::World(cc.gameObject()), pieces, box, scratch);
                const b2Vec2 at = pieces.at(0).circleShape.m_p;
                const float reach = radius + pieces[0].circleShape.m_radius;
                const float dir = q % 4 == 0 ? 0.0f : rng.Range(0.0f, 6.2831853f);
                c = {at.x + reach * std::cos(dir), at.y + reach * std::sin(dir)};
                if (q % 8 == 2) radius = std::nextafter(radius, 0.0f);
            }
            const Names_ want = expected(c, radius, mask);
            found += static_cast<int>(want.size());
            EXPECT_EQ(Names(Physics2D::OverlapCircleAll({c.x, c.y}, radius, mask)), want) << "query " << q;
        }
        EXPECT_GT(found, 50);
    }
}

// Between two steps colliders come on, go off, come back, change size and move to another
// parent, one at a time with circle queries between: every answer is the one the colliders
// then in the world give, tested one by one.
TEST(PhysicsQueries, CircleOverlapBetweenStepsFollowsCollidersThatComeAndGo) {
    Runtime rt;
    Random rng(9);
    std::vector<CircleCollider2D*> circles;
    auto add = [&] {
        const std::string name = "c" + std::to_string(circles.size());
        circles.push_back(&Circle(name, {rng.Range(-80.0f, 80.0f), rng.Range(-80.0f, 80.0f)}, rng.Range(0.5f, 8.0f)));
    };
    for (int i = 0; i < 150; ++i) add();
    auto& holder = CreateObject("holder");  // at the origin: a child taken in keeps its world place exactly
    RunSteps(rt, 1);
    int found = 0;
    for (int round = 0; round < 200; ++round) {
        CircleCollider2D& some = *circles[static_cast<size_t>(rng.Range(0, static_cast<int>(circles.size())))];
        switch (round % 5) {
            case 0:
                add();
                break;
            case 1:
                some.SetEnabled(!some.enabled());
                break;
            case 2:
                some.gameObject().SetActive(!some.gameObject().activeSelf());
                break;
            case 3:
                some.SetRadius(some.radius() * (round % 2 ? 3.0f : 0.25f));
                break;
            case 4:
                some.gameObject().SetParent(holder);
                break;
        }
        for (int q = 0; q < 4; ++q) {
            const b2Vec2 c{rng.Range(-90.0f, 90.0f), rng.Range(-90.0f, 90.0f)};
            const float radius = rng.Range(1.0f, 30.0f);
            const Names_ want = PiecesInCircle(circles, c, radius, Physics2D::kAllLayers);
            found += static_cast<int>(want.size());
            EXPECT_EQ(Names(Physics2D::OverlapCircleAll({c.x, c.y}, radius)), want) << "round " << round;
        }
        if (round % 50 == 49) RunSteps(rt, 1);
    }
    EXPECT_GT(found, 200);
}

TEST(PhysicsQueries, RaycastAllMeetsEachColliderOnceSortedByDistance) {
    Runtime rt;
    Box("far", {30, 0}, {2, 2});
    Box("near", {10, 0}, {2, 2});
    auto& mid = Box("mid", {20, 0}, {2, 2});
    mid.gameObject().CreateChild("second").AddComponent<CircleCollider2D>().SetRadius(1.5f);  // same spot
    Box("off", {20, 10}, {2, 2});
    Box("block", {20, 0}, {2, 2}, "block");

    auto hits = Physics2D::RaycastAll({0, 0}, {2, 0}, 25, ~Layers::Mask({"block"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "near");
    EXPECT_NEAR(hits[0].distance, 9, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 9, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-6f);
    EXPECT_NEAR(hits[0].fraction, 9.0f / 25.0f, 1e-6f);
    EXPECT_EQ(hits[1].collider->gameObject().name(), "second");  // its circle starts at 18.5
    EXPECT_NEAR(hits[1].distance, 18.5f, 1e-4f);
    EXPECT_EQ(hits[2].collider->gameObject().name(), "mid");
    EXPECT_NEAR(hits[2].distance, 19, 1e-4f);

    // Starting inside a collider meets it at distance 0; a zero direction meets nothing.
    auto inside = Physics2D::RaycastAll({10, 0.5f}, {0, 1}, 5);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].collider->gameObject().name(), "near");
    EXPECT_EQ(inside[0].distance, 0);
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {0, 0}, 5).empty());
}

TEST(PhysicsQueries, ClosestPointOnBoundsForATableOfPoints) {
    Runtime rt;
    // A 4 × 2 box with offset (1, 0) on an object at (10, 5) scaled ×2 and turned by 90°:
    // its world bounds run from (8, 3) to (12, 11).
    auto& parent = CreateObject("parent");
    parent.SetLocalScale({2, 2, 1});
    auto& o = parent.CreateChild("col_unit");
    o.SetPosition({10, 5, 0});
    o.SetLocalRotation(90);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize({4, 2});
    box.SetOffset({1, 0});
    Bounds b = box.bounds();
    EXPECT_NEAR(b.min().x, 8, 1e-4f);
    EXPECT_NEAR(b.min().y, 3, 1e-4f);
    EXPECT_NEAR(b.max().x, 12, 1e-4f);
    EXPECT_NEAR(b.max().y, 11, 1e-4f);

    struct Case {
        Vec2 point, expected;
    };
    for (const Case& c : {Case{{10, 8}, {10, 8}},     // inside: itself
                          Case{{0, 8}, {8, 8}},       // left of it
                          Case{{20, 8}, {12, 8}},     // right
                          Case{{10, -5}, {10, 3}},    // below
                          Case{{10, 40}, {10, 11}},   // above
                          Case{{0, 0}, {8, 3}},       // off a corner
                          Case{{30, 30}, {12, 11}},   // off the opposite corner
                          Case{{8, 11}, {8, 11}}}) {  // on a corner
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        Vec2 p = box.ClosestPointOnBounds(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    }

    // A circle's bounds grow with the larger axis scale.
    auto& ring = Circle("ring", {0, 0}, 1);
    ring.gameObject().SetLocalScale({3, 1, 1});
    EXPECT_NEAR(ring.bounds().extents.x, 3, 1e-5f);
    EXPECT_NEAR(ring.bounds().extents.y, 3, 1e-5f);
}

TEST(PhysicsQueries, ShapeChangesApplyToQueriesAtOnce) {
    Runtime rt;
    auto& box = Box("col_hit", {0, 0}, {1, 1});
    EXPECT_TRUE(Physics2D::OverlapPointAll({0, 3}).empty());
    // Sized as an attack box in front of a tower: range 6 upwards.
    box.SetSize({1, 6});
    box.SetOffset({0, 3});
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 5.5f})), (Names_{"col_hit"}));
    EXPECT_TRUE(Physics2D::OverlapPointAll({0, -0.2f}).empty());
    // The collider's own overlap uses its shape as it is now.
    Circle("enemy", {0, 5}, 0.5f);
    EXPECT_EQ(Names(Physics2D::OverlapCollider(box)), (Names_{"enemy"}));
    box.gameObject().SetActive(false);
    EXPECT_TRUE(Physics2D::OverlapCollider(box).empty());
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 5.5f})), (Names_{"enemy"}));
}

TEST(PhysicsQueries, CollidersFollowTheirObjectsAndTheirParentsScale) {
    Runtime rt;
    auto& unit = CreateObject("unit");
    unit.SetLocalScale({10, 10, 1});
    auto& col = unit.CreateChild("col_unit");
    col.SetLocalPosition({1, 0, 0});
    col.AddComponent<BoxCollider2D>();  // 1 × 1 local, 10 × 10 in the world around (10, 0)
    RunSteps(rt, 1);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({14.5f, 4.5f})), (Names_{"col_unit"}));
    EXPECT_TRUE(Physics2D::OverlapPointAll({15.5f, 0}).empty());

    unit.SetPosition({100, 0, 0});
    unit.SetLocalRotation(90);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({14.5f, 4.5f})), (Names_{"col_unit"}));  // not until the step
    RunSteps(rt, 1);
    EXPECT_TRUE(Physics2D::OverlapPointAll({14.5f, 4.5f}).empty());
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({104.5f, 14.5f})), (Names_{"col_unit"}));
}

TEST(PhysicsQueries, ConcavePolygonsKeepTheirNotch) {
    Runtime rt;
    auto& o = CreateObject("notch");
    auto& poly = o.AddComponent<PolygonCollider2D>();
    // A U shape, clockwise, with 8 corners.
    poly.SetPoints({{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}});
    EXPECT_GT(poly.pieces().size(), 1u);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.5f, 2.5f})), (Names_{"notch"}));
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({2.5f, 2.5f})), (Names_{"notch"}));
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({1.5f, 0.5f})), (Names_{"notch"}));
    EXPECT_TRUE(Physics2D::OverlapPointAll({1.5f, 2}).empty());
    EXPECT_TRUE(Physics2D::OverlapCircleAll({1.5f, 2.5f}, 0.4f).empty());
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

using engine::detail::PiecesTouch;
using engine::detail::WorldPiece;

namespace {

WorldPiece Finish(WorldPiece& w) {
    b2Transform identity;
    identity.SetIdentity();
    w.shape().ComputeAABB(&w.box, identity, 0);
    return w;
}

WorldPiece Circle(b2Vec2 at, float radius) {
    WorldPiece w{};
    w.circle = true;
    w.circleShape.m_p = at;
    w.circleShape.m_radius = radius;
    return Finish(w);
}

// A convex polygon of `n` corners on a circle of `radius` about `at`, turned by `turn`;
// `squash` flattens it along y (a box of 4 corners when n is 4).
WorldPiece Polygon(b2Vec2 at, float radius, int n, float turn, float squash) {
    std::vector<b2Vec2> pts;
    for (int i = 0; i < n; ++i) {
        const float a = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const float x = std::cos(a) * radius, y = std::sin(a) * radius * squash;
        pts.push_back(
            {at.x + x * std::cos(turn) - y * std::sin(turn), at.y + x * std::sin(turn) + y * std::cos(turn)});
    }
    WorldPiece w{};
    w.circle = false;
    w.polygonShape.Set(pts.data(), n);
    w.polygonShape.m_radius = 0;
    return Finish(w);
}

bool BoxTouch(const WorldPiece& a, const WorldPiece& b) {
    b2Transform identity;
    identity.SetIdentity();
    return b2TestOverlap(&a.shape(), 0, &b.shape(), 0, identity, identity);
}

struct PairCase {
    const char* name;
    int cornersA, cornersB;  // 0: a circle
    float sizeA, sizeB;
    float coordinate;  // how far from the origin the pair stands
};

class PieceOverlap : public ::testing::TestWithParam<PairCase> {};

WorldPiece Make(int corners, b2Vec2 at, float size, float turn) {
    return corners == 0 ? Circle(at, size) : Polygon(at, size, corners, turn, corners == 4 ? 0.5f : 1.0f);
}

}  // namespace

// Along many directions the second shape is brought from far apart to deep inside the first;
// around the distance where Box2D's answer flips it is placed at steps from a float's last
// bit up to whole units: the answer must be Box2D's at every place, either way round.
TEST_P(PieceOverlap, AgreesWithBox2DAcrossTheBorderOfTouching) {
    const PairCase& pc = GetParam();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> angle(0, 6.2831853f);
    const b2Vec2 centre{pc.coordinate, -0.7f * pc.coordinate};
    int overlaps = 0, aparts = 0;
    for (int round = 0; round < 40; ++round) {
        const float dir = angle(rng), turnA = angle(rng), turnB = angle(rng);
        const WorldPiece a = Make(pc.cornersA, centre, pc.sizeA, turnA);
        auto placeB = [&](float distance) {
            return Make(pc.cornersB,
                        {centre.x + distance * std::cos(dir), centre.y + distance * std::sin(dir)}, pc.sizeB,
                        turnB);
        };
        // The border by halving: touching at `in`, apart at `out`.
        float in = 0, out = 2 * (pc.sizeA + pc.sizeB) + 1;
        for (int i = 0; i < 60; ++i) {
            const float mid = 0.5f * (in + out);
            (BoxTouch(a, placeB(mid)) ? in : out) = mid;
        }
        std::vector<float> places{0, in, out, std::nextafter(in, 0.0f), std::nextafter(out, 1e9f)};
        for (float step = 1e-6f; step < 4; step *= 3.3f) {
            places.push_back(in - step * std::max(1.0f, in));
            places.push_back(out + step * std::max(1.0f, out));
        }
        for (float d : places) {
            if (!(d >= 0)) continue;
            const WorldPiece b = placeB(d);
            const bool want = BoxTouch(a, b);
            (want ? overlaps : aparts)++;
            EXPECT_EQ(PiecesTouch(a, b), want) << "round " << round << " distance " << d;
            EXPECT_EQ(PiecesTouch(b, a), want) << "round " << round << " distance " << d << " (swapped)";
        }
    }
    EXPECT_GT(overlaps, 0);
    EXPECT_GT(aparts, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PieceOverlap,
                         ::testing::Values(PairCase{"Circles", 0, 0, 3, 1.5f, 0},
                                           PairCase{"CirclesFarOut", 0, 0, 3, 1.5f, 1200},
                                           PairCase{"TinyCircles", 0, 0, 0.004f, 0.002f, 0},
                                           PairCase{"CircleAndBox", 0, 4, 2, 5, 0},
                                           PairCase{"CircleAndBoxFarOut", 0, 4, 2, 5, 1500},
                                           PairCase{"CircleAndTriangle", 0, 3, 0.5f, 8, 40},
                                           PairCase{"BoxAndBox", 4, 4, 5, 3, 0},
                                           PairCase{"OctagonAndTriangleFarOut", 8, 3, 6, 2, 3.0e6f},
                                           PairCase{"BigBoxAndSmallCircleFarOut", 4, 0, 300, 0.3f, 900}),
                         [](const auto& p) { return std::string(p.param.name); });

namespace {

// A shape the trigger sweep builds exactly as the test does: a circle, or a box along the axes
// (its corners are the position plus or minus half its size in either computation).
struct SweepCase {
    const char* name;
    bool boxA, boxB;
    float sizeA, sizeB;  // a circle's radius, a box's half width (its height is 1.5 times that)
    float coordinate;
};

class SweepOverlap : public ::testing::TestWithParam<SweepCase> {};

WorldPiece AxisBox(b2Vec2 at, float half) {
    const float hx = (2 * half) * 0.5f, hy = (3 * half) * 0.5f;
    const b2Vec2 corners[4] = {
        {at.x - hx, at.y - hy}, {at.x + hx, at.y - hy}, {at.x + hx, at.y + hy}, {at.x - hx, at.y + hy}};
    WorldPiece w{};
    w.circle = false;
    w.polygonShape.Set(corners, 4);
    w.polygonShape.m_radius = 0;
    return Finish(w);
}

WorldPiece SweepPiece(bool box, b2Vec2 at, float size) {
    return box ? AxisBox(at, size) : Circle(at, size);
}

engine::Collider& AddShape(engine::GameObject& o, bool box, float size) {
    if (box) {
        auto& c = o.AddComponent<engine::BoxCollider2D>();
        c.SetSize({2 * size, 3 * size});
        return c;
    }
    auto& c = o.AddComponent<engine::CircleCollider2D>();
    c.SetRadius(size);
    return c;
}

// Box2D's answer for the first shape and the other, as its broad phase and narrow test give it:
// the boxes must overlap (Box2D's test of two shapes counts a gap of a few float steps as
// touching), then the shapes, asked in the sweep's order: the shape whose box starts further
// left first, the first shape (created earlier) on a tie, since right at the border Box2D's
// answer may depend on the order.
bool SweepTouch(const WorldPiece& first, const WorldPiece& other) {
    if (!b2TestOverlap(first.box, other.box)) return false;
    return other.box.lowerBound.x < first.box.lowerBound.x ? BoxTouch(other, first) : BoxTouch(first, other);
}

}  // namespace

// The trigger sweep's own test of two touching shapes (from its flat copies where both are
// circles) says what Box2D says, placed around the border of touching as above, in the step
// that finds the pairs and in the next, after the shapes have moved.
TEST_P(SweepOverlap, TriggerPairsAgreeWithBox2DAcrossTheBorderOfTouching) {
    const SweepCase& sc = GetParam();
    engine::Runtime rt;
    auto log = physics_test::NewLog();
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> angle(0, 6.2831853f);
    struct Placed {
        WorldPiece a;
        std::vector<b2Vec2> at;  // where the other shape stands, step by step
        std::vector<engine::GameObject*> others;
    };
    std::vector<Placed> rounds;
    for (int round = 0; round < 24; ++round) {
        // Each round on its own, with one body (the first shape) among shapes without one.
        const b2Vec2 centre{sc.coordinate + 100.0f * static_cast<float>(round), -0.7f * sc.coordinate};
        const float dir = angle(rng);
        Placed placed{SweepPiece(sc.boxA, centre, sc.sizeA), {}, {}};
        auto at = [&](float d) { return b2Vec2{centre.x + d * std::cos(dir), centre.y + d * std::sin(dir)}; };
        float in = 0, out = 4 * (sc.sizeA + sc.sizeB) + 1;
        for (int i = 0; i < 60; ++i) {
            const float mid = 0.5f * (in + out);
            (SweepTouch(placed.a, SweepPiece(sc.boxB, at(mid), sc.sizeB)) ? in : out) = mid;
        }
        std::vector<float> places{in, out, std::nextafter(in, 0.0f), std::nextafter(out, 1e9f)};
        for (float step = 1e-6f; step < 4; step *= 3.3f) {
            places.push_back(in - step * std::max(1.0f, in));
            places.push_back(out + step * std::max(1.0f, out));
        }
        std::erase_if(places, [](float d) { return !(d >= 0); });
        for (float d : places) placed.at.push_back(at(d));
        auto& first = engine::CreateObject("a" + std::to_string(round));
        first.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
        first.SetPosition({centre.x, centre.y, 0});
        AddShape(first, sc.boxA, sc.sizeA).SetIsTrigger(true);
        for (size_t i = 0; i < placed.at.size(); ++i) {
            auto& o = engine::CreateObject("b" + std::to_string(round) + "_" + std::to_string(i));
            o.SetPosition({placed.at[i].x, placed.at[i].y, 0});
            AddShape(o, sc.boxB, sc.sizeB).SetIsTrigger(true);
            o.AddComponent<physics_test::Recorder>(log);
            placed.others.push_back(&o);
        }
        rounds.push_back(std::move(placed));
    }
    int overlaps = 0, aparts = 0;
    for (int step = 0; step < 2; ++step) {
        log->clear();
        physics_test::RunSteps(rt, 1);
        std::vector<std::string> want;
        for (size_t r = 0; r < rounds.size(); ++r) {
            const Placed& p = rounds[r];
            const size_t n = p.at.size();
            for (size_t i = 0; i < n; ++i) {
                // In the second step each shape stands where its neighbour stood.
                const bool now = SweepTouch(p.a, SweepPiece(sc.boxB, p.at[(i + step) % n], sc.sizeB));
                const bool before = step > 0 && SweepTouch(p.a, SweepPiece(sc.boxB, p.at[i], sc.sizeB));
                (now ? overlaps : aparts)++;
                const std::string pair = p.others[i]->name() + " trigger %s a" + std::to_string(r);
                const char* what = now ? (before ? "stay" : "enter") : (before ? "exit" : nullptr);
                if (what)
                    want.push_back(pair.substr(0, pair.find('%')) + what + pair.substr(pair.find('%') + 2));
            }
        }
        std::vector<std::string> got = *log;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        std::vector<std::string> missing, extra;
        std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(missing));
        std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::back_inserter(extra));
        EXPECT_EQ(missing, std::vector<std::string>{}) << "step " << step;
        EXPECT_EQ(extra, std::vector<std::string>{}) << "step " << step;
        for (Placed& p : rounds)
            for (size_t i = 0; i < p.at.size(); ++i) {
                const b2Vec2 next = p.at[(i + 1) % p.at.size()];
                p.others[i]->SetPosition({next.x, next.y, 0});
            }
    }
    EXPECT_GT(overlaps, 100);
    EXPECT_GT(aparts, 100);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SweepOverlap,
                         ::testing::Values(SweepCase{"Circles", false, false, 3, 1.5f, 0},
                                           SweepCase{"CirclesFarOut", false, false, 3, 1.5f, 1200},
                                           SweepCase{"TinyCircles", false, false, 0.004f, 0.002f, 0},
                                           SweepCase{"CircleAndBox", false, true, 2, 5, 0},
                                           SweepCase{"BoxAndCircleFarOut", true, false, 5, 0.3f, 900},
                                           SweepCase{"BoxAndBox", true, true, 5, 3, 40}),
                         [](const auto& p) { return std::string(p.param.name); });

namespace {

struct PlaceCase {
    const char* name;
    float coordinate;   // how far out the parent stands
    float parentScale;  // the parent's x scale (its y scale is 1.25 times it)
    float childScale;   // the child's x scale (y is minus 0.5 times it: a mirrored, squashed child)
    float radius;
    float offset;  // the collider's offset along x and -y
    bool turned;   // parent and child turned by random angles
};

class CirclePlacement : public ::testing::TestWithParam<PlaceCase> {};

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// A parent `coordinate` out, scaled by `parentScale` (y 1.25 times it), and a child under it
// placed near it, scaled by `childScale` in x and by what `childY` answers in y. Whole-number
// and negative-zero positions now and then, where a rounding, a tie or a zero's sign would show.
template <class ChildY>
std::pair<engine::GameObject&, engine::GameObject&> PlacedPair(int round, float coordinate, float parentScale,
                                                               float childScale, std::mt19937& rng,
                                                               ChildY&& childY) {
    std::uniform_real_distribution<float> unit(-1, 1);
    auto& parent = engine::CreateObject("parent" + std::to_string(round));
    auto& child = engine::CreateObject("child" + std::to_string(round));
    child.SetParent(parent, false);
    const float px = round % 7 == 0 ? -0.0f : coordinate * unit(rng);
    const float py = round % 5 == 0 ? std::round(coordinate * unit(rng)) : coordinate * unit(rng);
    parent.SetLocalPosition({px, py, 0});
    parent.SetLocalScale({parentScale, 1.25f * parentScale, 1});
    child.SetLocalPosition({round % 3 == 0 ? -0.0f : 3 * unit(rng), 3 * unit(rng), 0});
    child.SetLocalScale({childScale, childY(), 1});
    return {parent, child};
}

}  // namespace

// A one-circle collider's world piece placed directly is the one the generic placement of
// its pieces makes (and Box2D's box of it), down to the last bit of every float, under
// parents that move, turn and scale it; one that overflows or has no size has no piece.
TEST_P(CirclePlacement, MatchesTheGenericPiecesBitForBit) {
    const PlaceCase& pc = GetParam();
    engine::Runtime rt;
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> unit(-1, 1), angle(-360, 360);
    engine::detail::HullScratch scratch;
    int placed = 0;
    for (int round = 0; round < 200; ++round) {
        auto [parent, child] = PlacedPair(round, pc.coordinate, pc.parentScale, pc.childScale, rng,
                                          [&] { return -0.5f * pc.childScale; });
        if (pc.turned) {
            parent.SetLocalRotation(angle(rng));
            child.SetLocalRotation(round % 4 == 0 ? 90.0f : angle(rng));
        }
        auto& circle = child.AddComponent<engine::CircleCollider2D>();
        circle.SetRadius(pc.radius);
        circle.SetOffset({pc.offset, -pc.offset});
        const engine::detail::Affine2& world = engine::detail::Affine2::World(child);

        std::vector<WorldPiece> generic;
        b2AABB genericBox{{7, 7}, {7, 7}};
        engine::detail::MakeWorldPieces(circle, world, generic, genericBox, scratch);
        WorldPiece direct{};
        const bool has = engine::detail::PlaceCircle(world, circle.offset(), pc.radius, direct);
        ASSERT_EQ(has, generic.size() == 1) << "round " << round;
        if (!has) continue;
        ++placed;
        const WorldPiece& g = generic[0];
        ASSERT_TRUE(g.circle);
        ASSERT_TRUE(direct.circle);
        const float got[] = {direct.circleShape.m_p.x, direct.circleShape.m_p.y, direct.circleShape.m_radius,
                             direct.box.lowerBound.x,  direct.box.lowerBound.y,  direct.box.upperBound.x,
                             direct.box.upperBound.y};
        const float want[] = {g.circleShape.m_p.x,     g.circleShape.m_p.y,     g.circleShape.m_radius,
                              genericBox.lowerBound.x, genericBox.lowerBound.y, genericBox.upperBound.x,
                              genericBox.upperBound.y};
        for (size_t k = 0; k < std::size(got); ++k)
            EXPECT_EQ(Bits(got[k]), Bits(want[k])) << "round " << round << " value " << k;
        // Box2D's own box of the circle, placed by the identity.
        b2AABB box2d;
        b2Transform identity;
        identity.SetIdentity();
        direct.circleShape.ComputeAABB(&box2d, identity, 0);
        EXPECT_EQ(Bits(box2d.lowerBound.x), Bits(direct.box.lowerBound.x)) << "round " << round;
        EXPECT_EQ(Bits(box2d.upperBound.y), Bits(direct.box.upperBound.y)) << "round " << round;
    }
    if (pc.radius > 0 && pc.parentScale != 0 && pc.coordinate < 1e37f) {
        EXPECT_GT(placed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, CirclePlacement,
                         ::testing::Values(PlaceCase{"Plain", 100, 1, 1, 3, 0, false},
                                           PlaceCase{"TurnedAndScaled", 500, 1.7f, 0.6f, 2.5f, 1.5f, true},
                                           PlaceCase{"FarOut", 3.0e6f, 0.3f, 2, 0.75f, 4, true},
                                           PlaceCase{"Tiny", 1, 0.01f, 0.02f, 0.004f, 0.001f, true},
                                           PlaceCase{"MirroredParent", 800, -2, 1, 5, 0.5f, true},
                                           PlaceCase{"ScaledToNothing", 100, 0, 1, 3, 1, true},
                                           PlaceCase{"Overflowing", 3.0e38f, 1, 1, 3.0e38f, 0, false}),
                         [](const auto& p) { return std::string(p.param.name); });

namespace {

struct PolygonPlaceCase {
    const char* name;
    float coordinate;   // how far out the parent stands
    float parentScale;  // the parent's x scale (its y scale is 1.25 times it)
    float childScale;   // the child's x scale (y is minus 0.5 times it: a mirrored, squashed child)
    float squash;       // the child's y scale is further multiplied by this, times 1/2 to 2 at random
    float size;         // the box's width (its height is half that), or the polygon's radius
    float offset;       // the collider's offset along x and -y
    bool turned;        // parent and child turned by random angles
    int sides;          // 0: a BoxCollider2D; else a regular polygon of that many corners, squashed
    bool someHave;      // some rounds' shapes have a piece
};

class PolygonPlacement : public ::testing::TestWithParam<PolygonPlaceCase> {};

}  // namespace

// A one-polygon collider's world piece placed directly is the one the generic placement of
// its pieces makes (Box2D's polygon: corners in its order, normals, centroid, and its box),
// down to the last bit of every float, under parents that move, turn, scale and mirror it;
// one whose corners weld together or that has no area has no piece.
TEST_P(PolygonPlacement, MatchesTheGenericPiecesBitForBit) {
    const PolygonPlaceCase& pc = GetParam();
    engine::Runtime rt;
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> unit(-1, 1), angle(-360, 360);
    engine::detail::HullScratch scratch, directScratch;
    int placed = 0;
    for (int round = 0; round < 300; ++round) {
        // Quarter turns now and then too, where corners share an x or a y exactly and the
        // hulls' tie-breaks show.
        auto [parent, child] = PlacedPair(round, pc.coordinate, pc.parentScale, pc.childScale, rng, [&] {
            return -0.5f * pc.childScale * pc.squash *
                   std::exp2(std::uniform_real_distribution<float>(-1, 1)(rng));
        });
        if (pc.turned) {
            parent.SetLocalRotation(round % 6 == 0 ? 180.0f : angle(rng));
            child.SetLocalRotation(round % 4 == 0 ? 90.0f : angle(rng));
        }
        engine::Collider* collider = nullptr;
        if (pc.sides == 0) {
            auto& box = child.AddComponent<engine::BoxCollider2D>();
            box.SetSize({pc.size, 0.5f * pc.size});
            collider = &box;
        } else {
            auto& poly = child.AddComponent<engine::PolygonCollider2D>();
            std::vector<engine::Vec2> points;
            const float turn = angle(rng) * 0.0174533f, squash = 0.3f + 0.35f * (unit(rng) + 1);
            for (int i = 0; i < pc.sides; ++i) {
                const float t = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(pc.sides);
                points.push_back({pc.size * std::cos(t), squash * pc.size * std::sin(t)});
            }
            poly.SetPoints(points);
            collider = &poly;
        }
        collider->SetOffset({pc.offset, -pc.offset});
        const auto& pieces = collider->pieces();
        if (pieces.size() != 1) continue;  // the outline gave no piece at all
        const engine::detail::Affine2& world = engine::detail::Affine2::World(child);

        std::vector<WorldPiece> generic;
        b2AABB genericBox{{7, 7}, {7, 7}};
        engine::detail::MakeWorldPieces(*collider, world, generic, genericBox, scratch);
        WorldPiece direct{};
        const bool has = engine::detail::PlacePolygon(world, pieces[0].points.data(), pieces[0].points.size(),
                                                      direct, directScratch);
        ASSERT_EQ(has, generic.size() == 1) << "round " << round;
        if (!has) continue;
        ++placed;
        const WorldPiece& g = generic[0];
        ASSERT_FALSE(g.circle);
        ASSERT_FALSE(direct.circle);
        const b2PolygonShape& dp = direct.polygonShape;
        const b2PolygonShape& gp = g.polygonShape;
        ASSERT_EQ(dp.m_count, gp.m_count) << "round " << round;
        // Every float of a polygon and its box, in one order.
        auto floats = [](const b2PolygonShape& p, const b2AABB& box) {
            std::vector<float> v{p.m_centroid.x,   p.m_centroid.y,   p.m_radius,      box.lowerBound.x,
                                 box.lowerBound.y, box.upperBound.x, box.upperBound.y};
            for (int32 i = 0; i < p.m_count; ++i)
                v.insert(v.end(), {p.m_vertices[i].x, p.m_vertices[i].y, p.m_normals[i].x, p.m_normals[i].y});
            return v;
        };
        const std::vector<float> got = floats(dp, direct.box), want = floats(gp, genericBox);
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_EQ(Bits(got[k]), Bits(want[k])) << "round " << round << " value " << k;
    }
    if (pc.someHave) {
        EXPECT_GT(placed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PolygonPlacement,
    ::testing::Values(PolygonPlaceCase{"PlainBox", 100, 1, 1, 1, 3, 0, false, 0, true},
                      PolygonPlaceCase{"TurnedAndScaledBox", 500, 1.7f, 0.6f, 1, 2.5f, 1.5f, true, 0, true},
                      PolygonPlaceCase{"FarOutBox", 3.0e6f, 0.3f, 2, 1, 0.75f, 4, true, 0, true},
                      PolygonPlaceCase{"MirroredParentBox", 800, -2, 1, 1, 5, 0.5f, true, 0, true},
                      PolygonPlaceCase{"WeldingBox", 1, 1, 1, 1, 0.02f, 0.001f, true, 0, true},
                      PolygonPlaceCase{"SkinnyBox", 200, 1, 1, 5e-3f, 40, 0, true, 0, true},
                      PolygonPlaceCase{"Quad", 300, 1.1f, 0.9f, 1, 3, 0.25f, true, 4, true},
                      PolygonPlaceCase{"SliverTriangle", 50, 1, 1, 1e-7f, 4, 0, true, 3, true},
                      PolygonPlaceCase{"ScaledToNothingBox", 100, 0, 1, 1, 3, 1, true, 0, false},
                      PolygonPlaceCase{"LostInRoundingBox", 1.0e12f, 1, 1, 1, 1, 0, true, 0, false},
                      PolygonPlaceCase{"SnappedToGridBox", 1.0e9f, 1, 1, 1, 300, 0, true, 0, true},
                      PolygonPlaceCase{"Triangle", 300, 1.3f, 0.8f, 1, 4, 0.5f, true, 3, true},
                      PolygonPlaceCase{"Octagon", 300, 0.7f, 1.5f, 1, 6, -1, true, 8, true},
                      PolygonPlaceCase{"TinyHexagon", 1, 0.1f, 0.2f, 1, 0.05f, 0, true, 6, false},
                      PolygonPlaceCase{"FarOutPentagon", 2.0e7f, 1, 1, 1, 2, 0, true, 5, true}),
    [](const auto& p) { return std::string(p.param.name); });

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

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

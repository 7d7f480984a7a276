/*
 * Turns an outline of points into the convex pieces of a collider. SetPoints only stores the
 * points and reports the change; the work is in BuildPieces, which offsets a copy, cleans it,
 * turns it counter-clockwise and then cuts it as a fan or by clipping ears. That order matters:
 * the convexity and ear tests take a positive cross product for a left turn, which tells an
 * outward corner only on a counter-clockwise outline.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kEps = 1e-6f;

// Twice the signed area of the triangle o, a, b, positive for a left turn: (0,0), (1,0), (0,1)
// gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Positive for a counter-clockwise outline; summed in double because large products nearly cancel
// far from the origin.
float SignedArea(const std::vector<Vec2>& p) {
    double s = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % n];
        s += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(s * 0.5);
}

// Drops repeated points and points on a straight line between their neighbours.
std::vector<Vec2> Clean(const std::vector<Vec2>& in) {
    std::vector<Vec2> p;
    for (Vec2 v : in)
        if (p.empty() || (v - p.back()).SqrLength() > kEps * kEps) p.push_back(v);
    while (p.size() > 1 && (p.front() - p.back()).SqrLength() <= kEps * kEps) p.pop_back();
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            size_t n = p.size();
            Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            // The cross product is the length of c - a times b's distance from that line, so
            // beyond length 1 this limit compares the distance itself with kEps.
            float scale = std::max({1.0f, (c - a).Length()});
            if (std::fabs(Cross(a, b, c)) <= kEps * scale) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
                // Start over, since the removal gave both neighbours a new corner to test.
                break;
            }
        }
    }
    return p;
}

bool IsConvex(const std::vector<Vec2>& ccw) {
    for (size_t i = 0, n = ccw.size(); i < n; ++i)
        if (Cross(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) < 0) return false;
    return true;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so they block an ear too.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise outline into triangles.
std::vector<std::vector<Vec2>> Triangulate(std::vector<Vec2> poly) {
    std::vector<std::vector<Vec2>> tris;
    size_t guard = 0;
    while (poly.size() > 3 && guard++ < 10000) {
        size_t n = poly.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
            if (Cross(a, b, c) <= 0) continue;  // reflex corner
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                if (InTriangle(poly[j], a, b, c)) empty = false;
            }
            if (!empty) continue;
            tris.push_back({a, b, c});
            poly.erase(poly.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple outline: keep what was cut so far
    }
    if (poly.size() == 3 && Cross(poly[0], poly[1], poly[2]) > 0) tris.push_back(poly);
    return tris;
}

}  // namespace

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::BuildPieces(std::vector<Piece>& out) const {
    std::vector<Vec2> p = points_;
    for (Vec2& v : p) v += offset();
    p = Clean(p);
    if (p.size() < 3) return;
    float area = SignedArea(p);
    if (std::fabs(area) <= kEps) return;
    if (area < 0) std::reverse(p.begin(), p.end());

    auto add = [&](std::vector<Vec2> pts) {
        Piece piece;
        Vec2 sum;
        for (Vec2 v : pts) sum += v;
        // The mean of the corners, not the centroid of the area.
        piece.center = sum / static_cast<float>(pts.size());
        piece.points = std::move(pts);
        out.push_back(std::move(piece));
    };
    if (IsConvex(p)) {
        // A fan of pieces of at most 8 points, each sharing the first point.
        constexpr size_t kMax = 8;
        if (p.size() <= kMax) {
            add(p);
            return;
        }
        // Stepping by 6 repeats the last point of one fan as the next one's second, leaving no
        // gap: 10 points give 0 to 7, then 0, 7, 8, 9.
        for (size_t start = 1; start + 1 < p.size(); start += kMax - 2) {
            std::vector<Vec2> fan{p[0]};
            for (size_t i = start; i < p.size() && fan.size() < kMax; ++i) fan.push_back(p[i]);
            if (fan.size() >= 3) add(std::move(fan));
        }
        return;
    }
    for (auto& tri : Triangulate(p)) add(std::move(tri));
}

}  // namespace engine

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefetch.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::detail {
namespace {

std::unique_ptr<PhysicsWorld>& Slot() {
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

// Captured by the world's fixed-step hook: when the runtime drops its hooks (as it is
// destroyed, after its scene), the world goes with them.
struct WorldGuard {
    ~WorldGuard() { Slot().reset(); }
};

b2BodyType ToB2Type(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

bool MaskHas(unsigned mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Points nearer each other than Box2D's slop (squared distances below this) are one.
constexpr float kWeldSquared = b2_linearSlop * b2_linearSlop;

// The points of `pts[0..n)` with those closer than Box2D's slop to an earlier kept one
// dropped, into `kept`; answers how many were kept.
size_t Weld(const b2Vec2* pts, size_t n, b2Vec2* kept) {
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) {
        bool dup = false;
        for (size_t j = 0; j < m; ++j)
            if (b2DistanceSquared(pts[i], kept[j]) < kWeldSquared) dup = true;
        if (!dup) kept[m++] = pts[i];
    }
    return m;
}

bool LeftOrLower(const b2Vec2& a, const b2Vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// The convex hull of the welded points `u[0..m)`, sorted by LeftOrLower, into `h` (room for
// 2m points): counter-clockwise, without collinear points. Answers its size, or 0 where it has
// fewer than three corners, more than a Box2D polygon holds, or no area.
size_t HullOfSorted(const b2Vec2* u, size_t m, b2Vec2* h) {
    size_t k = 0;
    for (size_t i = 0; i < m; ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], u[i]) <= 0) --k;
        h[k++] = u[i];
    }
    for (size_t i = m - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], u[i - 1]) <= 0) --k;
        h[k++] = u[i - 1];
    }
    const size_t count = k - 1;
    if (count < 3 || count > static_cast<size_t>(b2_maxPolygonVertices)) return 0;
    float area = 0;
    for (size_t i = 1; i + 1 < count; ++i) area += Cross(h[0], h[i], h[i + 1]);
    if (area * 0.5f <= 1e-6f) return 0;
    return count;
}

// Welds points closer than Box2D's slop and answers their convex hull, counter-clockwise,
// without collinear points: exactly what b2PolygonShape::Set accepts without complaint.
// The lists it works in are the caller's, kept from one call to the next.
bool ConvexHull(std::vector<b2Vec2>& pts, HullScratch& scratch) {
    std::vector<b2Vec2>& u = scratch.u;
    u.resize(pts.size());
    u.resize(Weld(pts.data(), pts.size(), u.data()));
    if (u.size() < 3) return false;
    std::sort(u.begin(), u.end(), LeftOrLower);
    std::vector<b2Vec2>& h = scratch.h;
    h.resize(2 * u.size());
    const size_t count = HullOfSorted(u.data(), u.size(), h.data());
    if (count == 0) return false;
    h.resize(count);
    std::swap(pts, h);
    return true;
}

// ConvexHull of at most b2_maxPolygonVertices points, in arrays on the stack: the same
// welds, order and hull. The points must be finite, so that the sort's order is strict and
// any sort puts them in the same order. Answers the hull's size (its points in `hull`), or 0
// where ConvexHull answers false.
size_t SmallConvexHull(const b2Vec2* pts, size_t n, b2Vec2* hull) {
    b2Vec2 u[b2_maxPolygonVertices];
    const size_t m = Weld(pts, n, u);
    if (m < 3) return 0;
    for (size_t i = 1; i < m; ++i) {
        const b2Vec2 x = u[i];
        size_t j = i;
        for (; j > 0 && LeftOrLower(x, u[j - 1]); --j) u[j] = u[j - 1];
        u[j] = x;
    }
    b2Vec2 h[2 * b2_maxPolygonVertices];
    const size_t count = HullOfSorted(u, m, h);
    std::copy(h, h + count, hull);
    return count;
}

// Box2D's polygon of the four finite points `q` (a box placed by an affine map, mostly), as
// ConvexHull and then b2PolygonShape::Set make it, worked out directly where the answer is
// plain: no two points weld, and every three of them turn the same way by far more than any
// rounding of the hulls' cross products, so that both hulls keep all four in their cyclic
// order. Set then lists them counter-clockwise from the rightmost (lowest of equals), with
// its normals and centroid, by its own arithmetic, repeated here. False where it is not
// plain, for the hulls to decide.
bool PlainQuad(const b2Vec2* q, b2PolygonShape& out) {
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (!(b2DistanceSquared(q[i], q[j]) >= kWeldSquared)) return false;
    const float lowX = std::min({q[0].x, q[1].x, q[2].x, q[3].x}),
                highX = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
    const float lowY = std::min({q[0].y, q[1].y, q[2].y, q[3].y}),
                highY = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    const float extent = (highX - lowX) + (highY - lowY);
    // A cross product of differences within the box is off by less than 1e-6 extent^2.
    const float plain = std::max(1e-3f * extent * extent, 1e-5f);
    float turn[4];
    for (int i = 0; i < 4; ++i) turn[i] = Cross(q[i], q[(i + 1) & 3], q[(i + 2) & 3]);
    const bool ccw = turn[0] > 0;
    for (float t : turn)
        if (!(std::fabs(t) > plain) || (t > 0) != ccw) return false;
    b2Vec2 v[4];
    for (int i = 0; i < 4; ++i) v[i] = q[ccw ? i : 3 - i];
    int first = 0;
    for (int i = 1; i < 4; ++i)
        if (v[i].x > v[first].x || (v[i].x == v[first].x && v[i].y < v[first].y)) first = i;
    out.m_count = 4;
    for (int i = 0; i < 4; ++i) out.m_vertices[i] = v[(first + i) & 3];
    for (int i = 0; i < 4; ++i) {
        const b2Vec2 edge = out.m_vertices[(i + 1) & 3] - out.m_vertices[i];
        out.m_normals[i] = b2Cross(edge, 1.0f);
        out.m_normals[i].Normalize();
    }
    // The centroid of the triangles fanned from the first corner, relative to it.
    const b2Vec2* vs = out.m_vertices;
    b2Vec2 c(0.0f, 0.0f);
    float area = 0.0f;
    const b2Vec2 s = vs[0];
    const float inv3 = 1.0f / 3.0f;
    for (int32 i = 0; i < 4; ++i) {
        const b2Vec2 p1 = vs[0] - s;
        const b2Vec2 p2 = vs[i] - s;
        const b2Vec2 p3 = i + 1 < 4 ? vs[i + 1] - s : vs[0] - s;
        const b2Vec2 e1 = p2 - p1;
        const b2Vec2 e2 = p3 - p1;
        const float D = b2Cross(e1, e2);
        const float triangleArea = 0.5f * D;
        area += triangleArea;
        c += triangleArea * inv3 * (p1 + p2 + p3);
    }
    area = 1.0f / area;
    c *= area;
    c += s;
    out.m_centroid = c;
    return true;
}

// Whether the piece comes within `r` of the point `c` (world units).
bool CircleTouches(const WorldPiece& piece, const b2Vec2& c, float r) {
    if (piece.circle) return b2Distance(piece.circleShape.m_p, c) <= r + piece.circleShape.m_radius;
    const b2PolygonShape& ps = piece.polygonShape;
    bool inside = true;
    float best = std::numeric_limits<float>::max();
    for (int32 i = 0; i < ps.m_count; ++i) {
        const b2Vec2& v1 = ps.m_vertices[i];
        const b2Vec2& v2 = ps.m_vertices[(i + 1) % ps.m_count];
        if (b2Dot(ps.m_normals[i], c - v1) > 0) inside = false;
        b2Vec2 e = v2 - v1;
        float t = b2Clamp(b2Dot(c - v1, e) / b2Dot(e, e), 0.0f, 1.0f);
        best = std::min(best, b2DistanceSquared(c, v1 + t * e));
    }
    return inside || best <= r * r;
}

}  // namespace

void MakeWorldPieces(const Collider& c, const Affine2& world, std::vector<WorldPiece>& out, b2AABB& box,
                     HullScratch& scratch) {
    // The pieces are written over the list's own, kept from the last shape: a moving shape
    // copies nothing. A piece reads only the members its kind sets.
    const std::vector<Collider::Piece>& pieces = c.pieces();
    if (out.size() < pieces.size()) out.resize(pieces.size());
    size_t made = 0;
    b2Transform identity;
    identity.SetIdentity();
    for (const Collider::Piece& piece : pieces) {
        WorldPiece& w = out[made];
        if (piece.points.empty()) {
            Vec2 center = world.Apply(piece.center);
            float r = piece.radius * world.MaxAxisScale();
            if (!(r > 0)) continue;
            w.circle = true;
            w.circleShape.m_p = {center.x, center.y};
            w.circleShape.m_radius = r;
        } else {
            std::vector<b2Vec2>& pts = scratch.points;
            pts.clear();
            for (Vec2 v : piece.points) {
                Vec2 q = world.Apply(v);
                pts.push_back({q.x, q.y});
            }
            if (!ConvexHull(pts, scratch)) continue;
            w.circle = false;
            w.polygonShape.Set(pts.data(), static_cast<int32>(pts.size()));
            w.polygonShape.m_radius = 0;  // exact: no contact skin
        }
        w.shape().ComputeAABB(&w.box, identity, 0);
        if (!std::isfinite(w.box.lowerBound.x) || !std::isfinite(w.box.lowerBound.y) ||
            !std::isfinite(w.box.upperBound.x) || !std::isfinite(w.box.upperBound.y))
            continue;
        ++made;
    }
    out.resize(made);
    if (out.empty()) return;
    box = out[0].box;
    for (size_t i = 1; i < out.size(); ++i) box.Combine(out[i].box);
}

namespace {

// A placed polygon's last steps, as MakeWorldPieces takes them: no contact skin, Box2D's box
// of it placed by the identity, and a box that is not finite refused.
bool FinishPolygon(WorldPiece& out) {
    out.circle = false;
    out.polygonShape.m_radius = 0;
    b2Transform identity;
    identity.SetIdentity();
    out.polygonShape.ComputeAABB(&out.box, identity, 0);
    return std::isfinite(out.box.lowerBound.x) && std::isfinite(out.box.lowerBound.y) &&
           std::isfinite(out.box.upperBound.x) && std::isfinite(out.box.upperBound.y);
}

}  // namespace

bool PlacePolygon(const Affine2& world, const Vec2* points, size_t count, WorldPiece& out,
                  HullScratch& scratch) {
    b2Vec2 pts[b2_maxPolygonVertices];
    bool finite = true;
    for (size_t i = 0; i < count; ++i) {
        const Vec2 q = world.Apply(points[i]);
        pts[i] = {q.x, q.y};
        finite = finite && std::isfinite(q.x) && std::isfinite(q.y);
    }
    b2Vec2 hull[b2_maxPolygonVertices];
    size_t n = 0;
    if (finite && count == 4 && PlainQuad(pts, out.polygonShape)) return FinishPolygon(out);
    if (finite) {
        n = SmallConvexHull(pts, count, hull);
        if (n == 0) return false;
    } else {
        // Not finite: the hull's sort has no strict order to follow, so the generic lists
        // work it out, as MakeWorldPieces does.
        std::vector<b2Vec2>& list = scratch.points;
        list.assign(pts, pts + count);
        if (!ConvexHull(list, scratch)) return false;
        n = list.size();
        std::copy(list.begin(), list.end(), hull);
    }
    out.polygonShape.Set(hull, static_cast<int32>(n));
    return FinishPolygon(out);
}

bool PlaceCircle(const Affine2& world, Vec2 center, float radius, WorldPiece& out) {
    // As MakeWorldPieces: Box2D's box of a circle placed by the identity is its centre plus
    // and minus the radius (the identity only turns a zero's sign, which the sums drop).
    const Vec2 c = world.Apply(center);
    const float r = radius * world.MaxAxisScale();
    if (!(r > 0)) return false;
    const float lowX = c.x - r, lowY = c.y - r, highX = c.x + r, highY = c.y + r;
    if (!std::isfinite(lowX) || !std::isfinite(lowY) || !std::isfinite(highX) || !std::isfinite(highY))
        return false;
    out.circle = true;
    out.circleShape.m_p = {c.x, c.y};
    out.circleShape.m_radius = r;
    out.box.lowerBound = {lowX, lowY};
    out.box.upperBound = {highX, highY};
    return true;
}

namespace {

bool PiecesOverlap(const std::vector<WorldPiece>& x, const std::vector<WorldPiece>& y) {
    for (const WorldPiece& a : x)
        for (const WorldPiece& b : y)
            if (b2TestOverlap(a.box, b.box) && PiecesTouch(a, b)) return true;
    return false;
}

// Sweep order: the left edge of the box, then creation order.
bool SweepLess(const ColliderRec* x, const ColliderRec* y) {
    return x->box.lowerBound.x < y->box.lowerBound.x ||
           (x->box.lowerBound.x == y->box.lowerBound.x && x->order < y->order);
}

// Colliders wider than this (world units) sit outside the sorted sweep.
constexpr float kWide = 64;

const char* HookName(bool trigger, int kind) {
    static const char* names[2][3] = {{"OnCollisionExit", "OnCollisionEnter", "OnCollisionStay"},
                                      {"OnTriggerExit", "OnTriggerEnter", "OnTriggerStay"}};
    return names[trigger ? 1 : 0][kind];
}

// The component hook bit of an event (exit, enter, stay), for triggers or solid contacts.
uint16_t HookBit(bool trigger, int kind) {
    static const uint16_t bits[2][3] = {
        {Component::kCollisionExit, Component::kCollisionEnter, Component::kCollisionStay},
        {Component::kTriggerExit, Component::kTriggerEnter, Component::kTriggerStay}};
    return bits[trigger ? 1 : 0][kind];
}

// The ancestry hash of an object under a parent whose hash is `parentChain`; a root's is its
// address.
uint64_t ChainStep(uint64_t parentChain, const GameObject& o) {
    uint64_t chain = (parentChain ^ reinterpret_cast<uintptr_t>(&o)) * 0x9E3779B97F4A7C15ull;
    return chain ^ (chain >> 32);
}

uint64_t ChainOf(const GameObject& o) {
    const GameObject* p = o.parent();
    return p ? ChainStep(ChainOf(*p), o) : reinterpret_cast<uintptr_t>(&o);
}

// Takes the pair out of one of its colliders' lists.
void DropPair(ColliderRec& rec, const PairRec& p) {
    auto it = std::find(rec.pairs.begin(), rec.pairs.end(), &p);
    if (it == rec.pairs.end()) return;
    const size_t i = static_cast<size_t>(it - rec.pairs.begin());
    rec.pairs[i] = rec.pairs.back();
    rec.pairs.pop_back();
}

template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

}  // namespace

namespace {

enum class Quick { Apart, Overlap, Unsure };

// The largest separation of `poly`'s edges from the convex point set `pts` (n points): above
// zero the polygon's edge normal separates them, below it every edge has them inside.
float EdgeSeparation(const b2PolygonShape& poly, const b2Vec2* pts, int32 n) {
    float best = -std::numeric_limits<float>::max();
    for (int32 i = 0; i < poly.m_count; ++i) {
        float least = std::numeric_limits<float>::max();
        for (int32 j = 0; j < n; ++j)
            least = std::min(least, b2Dot(poly.m_normals[i], pts[j] - poly.m_vertices[i]));
        best = std::max(best, least);
    }
    return best;
}

Quick CircleVsPolygon(const b2CircleShape& circle, const b2PolygonShape& poly, float margin) {
    const b2Vec2 c = circle.m_p;
    const float r = circle.m_radius;
    const float s = EdgeSeparation(poly, &c, 1);
    if (s > r + margin) return Quick::Apart;
    if (s < -margin) return Quick::Overlap;  // the centre lies well inside
    if (s <= 0) return Quick::Unsure;
    // The centre is outside: its distance to the polygon is its distance to the nearest edge.
    float best = std::numeric_limits<float>::max();
    for (int32 i = 0; i < poly.m_count; ++i) {
        const b2Vec2& v1 = poly.m_vertices[i];
        const b2Vec2 e = poly.m_vertices[(i + 1) % poly.m_count] - v1;
        const float t = b2Clamp(b2Dot(c - v1, e) / b2Dot(e, e), 0.0f, 1.0f);
        best = std::min(best, b2DistanceSquared(c, v1 + t * e));
    }
    const float far = r + margin, near = r - margin;
    if (best > far * far) return Quick::Apart;
    if (near > 0 && best < near * near) return Quick::Overlap;
    return Quick::Unsure;
}

// The largest magnitude of a box's coordinates, which the margin of the plain cases grows with.
float BoxScale(float lowX, float lowY, float highX, float highY) {
    return std::max({std::fabs(lowX), std::fabs(lowY), std::fabs(highX), std::fabs(highY)});
}

// Two circles, at centres (ax, ay) and (bx, by): apart, overlapping, or too close to call
// within `margin`. The trigger sweep asks this of its flat copies of the circles, and so
// reaches the same answer as the pieces' test below.
Quick CirclesQuick(float ax, float ay, float ar, float bx, float by, float br, float margin) {
    const b2Vec2 d = b2Vec2(bx, by) - b2Vec2(ax, ay);
    const float d2 = b2Dot(d, d);
    const float r = ar + br;
    const float far = r + margin, near = r - margin;
    if (d2 > far * far) return Quick::Apart;
    if (near > 0 && d2 < near * near) return Quick::Overlap;
    return Quick::Unsure;
}

float QuickMargin(float scale) {
    return 1e-3f + 1e-5f * scale;
}

// Plain cases decided without Box2D's distance routine. Box2D counts two shapes as
// overlapping when the distance it works out is below 10 FLT_EPSILON; an answer is given here
// only when the shapes are apart or overlap by `margin`, far more than that threshold and
// every rounding error of either computation at these coordinates.
Quick QuickOverlap(const WorldPiece& a, const WorldPiece& b) {
    const float scale =
        std::max(BoxScale(a.box.lowerBound.x, a.box.lowerBound.y, a.box.upperBound.x, a.box.upperBound.y),
                 BoxScale(b.box.lowerBound.x, b.box.lowerBound.y, b.box.upperBound.x, b.box.upperBound.y));
    const float margin = QuickMargin(scale);
    if (a.circle && b.circle)
        return CirclesQuick(a.circleShape.m_p.x, a.circleShape.m_p.y, a.circleShape.m_radius,
                            b.circleShape.m_p.x, b.circleShape.m_p.y, b.circleShape.m_radius, margin);
    if (a.circle) return CircleVsPolygon(a.circleShape, b.polygonShape, margin);
    if (b.circle) return CircleVsPolygon(b.circleShape, a.polygonShape, margin);
    const b2PolygonShape& p = a.polygonShape;
    const b2PolygonShape& q = b.polygonShape;
    const float s =
        std::max(EdgeSeparation(p, q.m_vertices, q.m_count), EdgeSeparation(q, p.m_vertices, p.m_count));
    if (s > margin) return Quick::Apart;
    if (s < -margin) return Quick::Overlap;
    return Quick::Unsure;
}

}  // namespace

bool PiecesTouch(const WorldPiece& a, const WorldPiece& b) {
    switch (QuickOverlap(a, b)) {
        case Quick::Apart:
            return false;
        case Quick::Overlap:
            return true;
        case Quick::Unsure:
            break;
    }
    b2Transform identity;
    identity.SetIdentity();
    return b2TestOverlap(&a.shape(), 0, &b.shape(), 0, identity, identity);
}

// --- lifetime ---

PhysicsWorld& PhysicsWorld::Current() {
    auto& w = Slot();
    if (!w) {
        Runtime* rt = Runtime::Current();
        assert(rt && "physics needs a running engine::Runtime");
        w.reset(new PhysicsWorld());
        auto guard = std::make_shared<WorldGuard>();
        rt->AddHook(FramePhase::FixedStep, [guard] {
            if (PhysicsWorld* world = IfExists()) world->Step(static_cast<float>(Time::fixedDeltaTime()));
        });
    }
    return *w;
}

PhysicsWorld* PhysicsWorld::IfExists() {
    return Slot().get();
}

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(ToB2({0, -9.81f}))) {
    world_->SetAllowSleeping(false);
    world_->SetContactFilter(&filter_);
    matrix_.fill(~0u);
}

PhysicsWorld::~PhysicsWorld() {
    for (ColliderRec* r : colliders_) {
        r->collider->rec_ = nullptr;
        delete r;
    }
    for (BodyRec* b : bodies_) {
        if (b->rb) b->rb->rec_ = nullptr;
        delete b;
    }
    colliders_.clear();
    bodies_.clear();
    livePairs_.clear();
    liveMarks_.clear();
    pairTable_.clear();
    freePairs_.clear();
    pairStore_.clear();
    world_.reset();
}

bool PhysicsWorld::Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return world_.LayersInteract(RecOf(a)->layer, RecOf(b)->layer);
}

// --- transforms ---

PhysicsWorld::WorldEntry PhysicsWorld::WorldOf(const GameObject& o) {
    // Only objects with children are memoised: they are the ones asked for again.
    bool memo = cacheOn_ && o.childCount() > 0;
    if (memo) {
        if (auto it = cache_.find(&o); it != cache_.end()) return it->second;
    }
    WorldEntry e{Affine2::Local(o), o.localRotation(), reinterpret_cast<uintptr_t>(&o)};
    if (const GameObject* p = o.parent()) {
        WorldEntry pe = WorldOf(*p);
        e.world = pe.world.Then(e.world);
        e.degrees = pe.degrees + e.degrees;
        e.chain = ChainStep(pe.chain, o);
    }
    if (memo) cache_.emplace(&o, e);
    return e;
}

namespace {
// The sum of the rotations from the root down, added in the order WorldOf adds them.
float WorldDegrees(const GameObject& o) {
    const GameObject* p = o.parent();
    return p ? WorldDegrees(*p) + o.localRotation() : o.localRotation();
}
}  // namespace

Pose PhysicsWorld::PoseOf(const GameObject& o) {
    // The object's kept world map is the one WorldOf works out, by the same arithmetic, and is
    // rebuilt only below a change.
    const Affine2& world = Affine2::World(o);
    return {{world.tx, world.ty}, WorldDegrees(o)};
}

void PhysicsWorld::MatchPose(BodyRec& b, const Pose& pose) {
    if (pose == b.pose) return;
    b.pose = pose;
    float radians = pose.degrees * kDegToRad;
    b.inverse = Affine2::Pose(pose.position, radians).InversePose();
    b.body->SetTransform(ToB2(pose.position), radians);
    b.b2Position = b.body->GetPosition();
    b.b2Angle = b.body->GetAngle();
}

// --- bodies ---

BodyRec* PhysicsWorld::CreateBody(Rigidbody2D* rb, GameObject& obj) {
    auto* b = new BodyRec;
    b->rb = rb;
    b->obj = &obj;
    b->pose = PoseOf(obj);
    float radians = b->pose.degrees * kDegToRad;
    b->inverse = Affine2::Pose(b->pose.position, radians).InversePose();
    b2BodyDef def;
    def.position = ToB2(b->pose.position);
    def.angle = radians;
    def.allowSleep = false;
    def.awake = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(b);
    if (rb) {
        def.type = ToB2Type(rb->bodyType_);
        if (def.type != b2_staticBody) {
            def.linearVelocity = ToB2(rb->velocity_);
            def.angularVelocity = rb->angularVelocity_ * kDegToRad;
        }
        def.linearDamping = rb->linearDrag_;
        def.angularDamping = rb->angularDrag_;
        def.gravityScale = rb->gravityScale_;
        def.fixedRotation = rb->freezeRotation_;
    } else {
        def.type = b2_staticBody;
    }
    b->body = world_->CreateBody(&def);
    b->b2Position = b->body->GetPosition();
    b->b2Angle = b->body->GetAngle();
    b->index = bodies_.size();
    bodies_.push_back(b);
    return b;
}

void PhysicsWorld::DestroyBodyRec(BodyRec* b) {
    world_->DestroyBody(b->body);
    BodyRec* last = bodies_.back();
    bodies_[b->index] = last;
    last->index = b->index;
    bodies_.pop_back();
    delete b;
}

void PhysicsWorld::ApplyMass(BodyRec& b) {
    b.massDirty = false;
    if (!b.rb || b.body->GetType() != b2_dynamicBody) return;
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    float mass = b.rb->mass_;
    if (md.mass > 0 && b.body->GetFixtureList()) {
        // Keep the shape's centre and spread of mass, at the body's own mass.
        md.I *= mass / md.mass;
        md.mass = mass;
    } else {
        md.mass = mass;
        md.center.SetZero();
        md.I = 0;
    }
    b.body->SetMassData(&md);
}

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    assert(!rb.rec_);
    BodyRec* b = CreateBody(&rb, rb.gameObject());
    rb.rec_ = b;
    ApplyMass(*b);
    // Colliders at and below the object attach to the new body at the next flush.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(false))
        if (c->rec_) MarkPending(*c->rec_);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    rb.velocity_ = FromB2(b->body->GetLinearVelocity());
    rb.angularVelocity_ = b->body->GetAngularVelocity() * kRadToDeg;
    for (ColliderRec* c : std::vector<ColliderRec*>(b->colliders)) {
        DestroyFixtures(*c);
        c->body = nullptr;
        c->rb = nullptr;
        MarkPending(*c);
    }
    b->colliders.clear();
    rb.rec_ = nullptr;
    DestroyBodyRec(b);
}

void PhysicsWorld::BodyChanged(Rigidbody2D& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    b2BodyType type = ToB2Type(rb.bodyType_);
    if (b->body->GetType() != type) b->body->SetType(type);
    b->body->SetFixedRotation(rb.freezeRotation_);
    b->body->SetGravityScale(rb.gravityScale_);
    b->body->SetLinearDamping(rb.linearDrag_);
    b->body->SetAngularDamping(rb.angularDrag_);
    ApplyMass(*b);
}

Rigidbody2D* PhysicsWorld::AttachedRigidbody(const Collider& c) {
    if (c.rec_ && c.rec_->pending) Flush();
    return c.rec_ ? c.rec_->rb : nullptr;
}

// --- colliders ---

void PhysicsWorld::AddCollider(Collider& c) {
    assert(!c.rec_);
    auto* rec = new ColliderRec;
    rec->collider = &c;
    rec->object = &c.gameObject();
    rec->order = c.creationIndex();
    rec->index = colliders_.size();
    colliders_.push_back(rec);
    anyPending_ = true;
    c.rec_ = rec;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c.rec_) MarkPending(*c.rec_);
}

void PhysicsWorld::DestroyFixtures(ColliderRec& rec) {
    if (rec.body) {
        for (b2Fixture* f : rec.fixtures) rec.body->body->DestroyFixture(f);
        if (rec.body->rb && !rec.fixtures.empty()) MarkMass(*rec.body);
    }
    rec.fixtures.clear();
}

void PhysicsWorld::DetachFromBody(ColliderRec& rec) {
    if (rec.body) SwapRemove(rec.body->colliders, &rec);
    if (rec.ownBody) DestroyBodyRec(rec.ownBody);
    rec.ownBody = nullptr;
    rec.body = nullptr;
    rec.rb = nullptr;
}

void PhysicsWorld::Build(ColliderRec& rec) {
    Collider& c = *rec.collider;
    GameObject& obj = c.gameObject();
    Rigidbody2D* rb = nullptr;
    for (GameObject* o = &obj; o && !rb; o = o->parent())
        for (Rigidbody2D* r : o->GetComponents<Rigidbody2D>())
            if (r->rec_) {
                rb = r;
                break;
            }
    DestroyFixtures(rec);
    DetachFromBody(rec);
    rec.layer = obj.layer();
    rec.trigger = c.isTrigger();
    rec.rb = rb;
    if (rb) {
        rec.body = rb->rec_;
    } else if (!rec.trigger) {
        rec.ownBody = CreateBody(nullptr, obj);  // solid: a static body of its own
        rec.body = rec.ownBody;
    }
    WorldEntry entry = WorldOf(obj);
    rec.chain = entry.chain;
    if (rec.body) {
        rec.body->colliders.push_back(&rec);
        MatchPose(*rec.body, PoseOf(*rec.body->obj));
        if (!rec.trigger) BuildFixtures(rec, entry.world);
    }
    UpdateShape(rec, entry.world, true);
    rec.pending = false;
}

void PhysicsWorld::BuildFixtures(ColliderRec& rec, const Affine2& objectWorld) {
    Affine2 rel = rec.body->inverse.Then(objectWorld);
    rec.rel = rel;
    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = 0.4f;
    fd.restitution = 0;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
    for (const Collider::Piece& piece : rec.collider->pieces()) {
        if (piece.points.empty()) {
            b2CircleShape s;
            s.m_p = ToB2(rel.Apply(piece.center));
            s.m_radius = piece.radius * rel.MaxAxisScale() * kMetersPerUnit;
            if (!(s.m_radius > 0)) continue;
            fd.shape = &s;
            rec.fixtures.push_back(rec.body->body->CreateFixture(&fd));
        } else {
            std::vector<b2Vec2>& pts = hull_.points;
            pts.clear();
            for (Vec2 v : piece.points) pts.push_back(ToB2(rel.Apply(v)));
            if (!ConvexHull(pts, hull_)) continue;
            b2PolygonShape s;
            s.Set(pts.data(), static_cast<int32>(pts.size()));
            fd.shape = &s;
            rec.fixtures.push_back(rec.body->body->CreateFixture(&fd));
        }
    }
    if (rec.body->rb) MarkMass(*rec.body);
}

void PhysicsWorld::Flush() {
    if (refilterAll_) {
        refilterAll_ = false;
        for (ColliderRec* rec : colliders_) Refilter(*rec);
    }
    // Queries flush before they look, many times a step: the lists are walked only when
    // something waits in them.
    if (anyPending_) {
        anyPending_ = false;
        for (size_t i = 0; i < colliders_.size(); ++i)
            if (colliders_[i]->pending) Build(*colliders_[i]);
    }
    ApplyMasses();
}

void PhysicsWorld::MarkPending(ColliderRec& rec) {
    rec.pending = true;
    anyPending_ = true;
}

void PhysicsWorld::MarkMass(BodyRec& body) {
    body.massDirty = true;
    anyMassDirty_ = true;
}

void PhysicsWorld::ApplyMasses() {
    if (!anyMassDirty_) return;
    anyMassDirty_ = false;
    for (BodyRec* b : bodies_)
        if (b->massDirty) ApplyMass(*b);
}

void PhysicsWorld::Refilter(ColliderRec& rec) {
    if (rec.fixtures.empty()) return;
    for (b2Fixture* f : rec.fixtures) f->Refilter();
    // Refilter only marks the proxies as moved; re-placing the body (where it is) makes the
    // next step look for the new pairs before it updates contacts, not after.
    b2Body* body = rec.body->body;
    body->SetTransform(body->GetPosition(), body->GetAngle());
}

size_t PhysicsWorld::PairSlotOf(const ColliderRec* a, const ColliderRec* b, bool trigger) const {
    uint64_t h = reinterpret_cast<uintptr_t>(a) * 0x9E3779B97F4A7C15ull;
    h ^= (reinterpret_cast<uintptr_t>(b) + (trigger ? 1 : 0)) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return static_cast<size_t>(h) & (pairTable_.size() - 1);
}

size_t PhysicsWorld::FindSlot(const ColliderRec* a, const ColliderRec* b, bool trigger) const {
    if (pairTable_.empty()) return kNoSlot;
    const size_t mask = pairTable_.size() - 1;
    for (size_t s = PairSlotOf(a, b, trigger);; s = (s + 1) & mask) {
        const PairSlot& slot = pairTable_[s];
        if (!slot.a) return kNoSlot;
        if (slot.a == a && slot.b == b && slot.trigger == trigger) return s;
    }
}

uint32_t PhysicsWorld::FindPair(const ColliderRec* a, const ColliderRec* b, bool trigger) const {
    const size_t s = FindSlot(a, b, trigger);
    return s == kNoSlot ? kNoPair : pairTable_[s].live;
}

void PhysicsWorld::TableInsert(const PairRec& p) {
    const size_t mask = pairTable_.size() - 1;
    size_t s = PairSlotOf(p.a, p.b, p.trigger);
    while (pairTable_[s].a) s = (s + 1) & mask;
    pairTable_[s] = {p.a, p.b, static_cast<uint32_t>(p.live), p.trigger};
}

void PhysicsWorld::TableErase(const PairRec& p) {
    size_t i = FindSlot(p.a, p.b, p.trigger);
    if (i == kNoSlot) return;
    // Backward shift: the entries after the hole that may move up into it do, so that every
    // entry stays reachable from its home slot without tombstones.
    const size_t mask = pairTable_.size() - 1;
    for (size_t j = (i + 1) & mask; pairTable_[j].a; j = (j + 1) & mask) {
        const size_t home = PairSlotOf(pairTable_[j].a, pairTable_[j].b, pairTable_[j].trigger);
        const bool staysPut = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (staysPut) continue;
        pairTable_[i] = pairTable_[j];
        i = j;
    }
    pairTable_[i] = PairSlot{};
}

void PhysicsWorld::TableGrow() {
    pairTable_.assign(std::max<size_t>(64, pairTable_.size() * 2), PairSlot{});
    for (const PairRec* p : livePairs_) TableInsert(*p);
}

PairRec& PhysicsWorld::NewPair(ColliderRec* a, ColliderRec* b, bool trigger) {
    PairRec* p;
    if (freePairs_.empty()) {
        p = &pairStore_.emplace_back();
    } else {
        p = freePairs_.back();
        freePairs_.pop_back();
    }
    p->a = a;
    p->b = b;
    p->trigger = trigger;
    p->enteredA = p->enteredB = false;
    p->id = nextPairId_++;
    if ((livePairs_.size() + 1) * 2 > pairTable_.size()) TableGrow();
    p->live = livePairs_.size();
    livePairs_.push_back(p);
    liveMarks_.push_back(PairMark{});
    TableInsert(*p);
    a->pairs.push_back(p);
    b->pairs.push_back(p);
    return *p;
}

void PhysicsWorld::Unlink(PairRec& p) {
    DropPair(*p.a, p);
    DropPair(*p.b, p);
    TableErase(p);
    PairRec* last = livePairs_.back();
    livePairs_[p.live] = last;
    liveMarks_[p.live] = liveMarks_.back();
    last->live = p.live;
    livePairs_.pop_back();
    liveMarks_.pop_back();
    if (last != &p)
        pairTable_[FindSlot(last->a, last->b, last->trigger)].live = static_cast<uint32_t>(last->live);
    p.id = 0;
    p.contacts.clear();
    freePairs_.push_back(&p);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool sendExits) {
    ColliderRec* rec = c.rec_;
    if (!rec) return;
    struct ExitNote {
        Ref<Collider> other;
        uint64_t otherOrder;
        bool trigger, selfFirst, enteredSelf, enteredOther;
    };
    std::vector<ExitNote> exits;
    for (PairRec* p : std::vector<PairRec*>(rec->pairs)) {
        bool selfIsA = p->a == rec;
        ColliderRec* other = selfIsA ? p->b : p->a;
        exits.push_back({Ref<Collider>(other->collider), other->order, p->trigger, selfIsA,
                         selfIsA ? p->enteredA : p->enteredB, selfIsA ? p->enteredB : p->enteredA});
        Unlink(*p);
    }
    Ref<Rigidbody2D> selfBody(rec->rb);
    SweepRemove(*rec);
    DestroyFixtures(*rec);
    DetachFromBody(*rec);
    ColliderRec* last = colliders_.back();
    colliders_[rec->index] = last;
    last->index = rec->index;
    colliders_.pop_back();
    c.rec_ = nullptr;
    delete rec;
    if (!sendExits) return;

    std::sort(exits.begin(), exits.end(), [](const ExitNote& x, const ExitNote& y) {
        return std::tie(x.otherOrder, x.trigger) < std::tie(y.otherOrder, y.trigger);
    });
    Ref<Collider> self(c);
    for (ExitNote& e : exits) {
        auto toSelf = [&] {
            if (e.enteredSelf && self && e.other)
                SendSide(c, selfBody.Get(), *e.other, EventKind::Exit, e.trigger, nullptr, 1);
        };
        auto toOther = [&] {
            if (e.enteredOther && self && e.other)
                SendSide(*e.other, AttachedRigidbody(*e.other), c, EventKind::Exit, e.trigger, nullptr, 1);
        };
        if (e.selfFirst) {
            toSelf();
            toOther();
        } else {
            toOther();
            toSelf();
        }
    }
}

// --- the sweep ---

void PhysicsWorld::UpdateShape(ColliderRec& rec, const Affine2& objectWorld, bool force) {
    using Sweep = ColliderRec::Sweep;
    if (!force && objectWorld == rec.shapeAt) return;
    rec.shapeAt = objectWorld;
    // The kept copies of the sorted boxes no longer hold once a sorted one changes; a new,
    // wide or unlisted collider has none there.
    if (rec.sweep == Sweep::Sorted) sweepKept_ = false;
    if (force) {
        // A build: the pieces may have changed. One circle is kept to be placed directly.
        const std::vector<Collider::Piece>& pieces = rec.collider->pieces();
        // One polygon likewise (a box, mostly).
        rec.oneCircle = pieces.size() == 1 && pieces[0].points.empty();
        if (rec.oneCircle) {
            rec.localCenter = pieces[0].center;
            rec.localRadius = pieces[0].radius;
        }
        rec.polygonCount = 0;
        if (pieces.size() == 1 && !pieces[0].points.empty() &&
            pieces[0].points.size() <= rec.localPoints.size()) {
            rec.polygonCount = static_cast<uint8_t>(pieces[0].points.size());
            std::copy(pieces[0].points.begin(), pieces[0].points.end(), rec.localPoints.begin());
        }
    }
    if (rec.oneCircle || rec.polygonCount > 0) {
        if (rec.shape.size() != 1) rec.shape.resize(1);
        WorldPiece& piece = rec.shape[0];
        const bool placed =
            rec.oneCircle ? PlaceCircle(objectWorld, rec.localCenter, rec.localRadius, piece)
                          : PlacePolygon(objectWorld, rec.localPoints.data(), rec.polygonCount, piece, hull_);
        if (placed)
            rec.box = piece.box;
        else
            rec.shape.clear();
    } else {
        MakeWorldPieces(*rec.collider, objectWorld, rec.shape, rec.box, hull_);
    }
    rec.narrow = ColliderRec::Narrow::Pieces;
    if (rec.shape.size() == 1) {
        const WorldPiece& piece = rec.shape[0];
        rec.narrow = piece.circle ? ColliderRec::Narrow::Circle : ColliderRec::Narrow::Piece;
        rec.circleX = piece.circleShape.m_p.x;
        rec.circleY = piece.circleShape.m_p.y;
        rec.circleR = piece.circleShape.m_radius;
    }
    Sweep want = Sweep::Out;
    if (!rec.shape.empty()) {
        if (rec.box.upperBound.x - rec.box.lowerBound.x > kWide)
            want = Sweep::Wide;
        else
            want = rec.sweep == Sweep::Sorted ? Sweep::Sorted : Sweep::New;
    }
    if (want == rec.sweep) {
        if (want == Sweep::Sorted) sortedMoved_ = true;  // stays in the list; the next sort moves it
        return;
    }
    SweepRemove(rec);
    SweepAdd(rec);
}

void PhysicsWorld::SweepRemove(ColliderRec& rec) {
    // A sorted collider leaves a hole, which the kept copies of the sorted boxes skip.
    switch (rec.sweep) {
        case ColliderRec::Sweep::Sorted:
            sorted_[rec.sweepIndex] = nullptr;
            sortedHoles_ = true;
            break;
        case ColliderRec::Sweep::New:
            SwapRemove(fresh_, &rec);
            break;
        case ColliderRec::Sweep::Wide:
            SwapRemove(wide_, &rec);
            break;
        case ColliderRec::Sweep::Out:
            break;
    }
    rec.sweep = ColliderRec::Sweep::Out;
}

void PhysicsWorld::SweepAdd(ColliderRec& rec) {
    // It joins the new or the wide ones, which the queries look at one by one.
    if (rec.shape.empty()) return;
    if (rec.box.upperBound.x - rec.box.lowerBound.x > kWide) {
        wide_.push_back(&rec);
        rec.sweep = ColliderRec::Sweep::Wide;
    } else {
        fresh_.push_back(&rec);
        rec.sweep = ColliderRec::Sweep::New;
    }
}

void PhysicsWorld::EnsureSorted() {
    bool changed = false;
    if (sortedHoles_) {
        std::erase(sorted_, nullptr);
        sortedHoles_ = false;
        changed = true;
    }
    if (sortedMoved_) {
        // Insertion sort: after a step the order is nearly right already.
        for (size_t i = 1; i < sorted_.size(); ++i) {
            ColliderRec* x = sorted_[i];
            size_t j = i;
            for (; j > 0 && SweepLess(x, sorted_[j - 1]); --j) sorted_[j] = sorted_[j - 1];
            sorted_[j] = x;
        }
        sortedMoved_ = false;
        changed = true;
    }
    if (!fresh_.empty()) {
        std::sort(fresh_.begin(), fresh_.end(), SweepLess);
        size_t mid = sorted_.size();
        sorted_.insert(sorted_.end(), fresh_.begin(), fresh_.end());
        std::inplace_merge(sorted_.begin(), sorted_.begin() + static_cast<long>(mid), sorted_.end(),
                           SweepLess);
        for (ColliderRec* r : fresh_) r->sweep = ColliderRec::Sweep::Sorted;
        fresh_.clear();
        changed = true;
    }
    if (changed) {
        for (size_t i = 0; i < sorted_.size(); ++i) sorted_[i]->sweepIndex = static_cast<uint32_t>(i);
        sweepKept_ = false;
    }
}

void PhysicsWorld::SizeFlatCopies(size_t n) {
    sweepLowX_.resize(n);
    sweepLowY_.resize(n);
    sweepHighX_.resize(n);
    sweepHighY_.resize(n);
    sweepCircle_.resize(n);
}

void PhysicsWorld::KeepFlatCopy(size_t i, const ColliderRec& r) {
    sweepLowX_[i] = r.box.lowerBound.x;
    sweepLowY_[i] = r.box.lowerBound.y;
    sweepHighX_[i] = r.box.upperBound.x;
    sweepHighY_[i] = r.box.upperBound.y;
    sweepCircle_[i] = {r.circleX, r.circleY, r.circleR, r.narrow == ColliderRec::Narrow::Circle};
}

void PhysicsWorld::KeepSweep() {
    const size_t n = sorted_.size();
    SizeFlatCopies(n);
    for (size_t i = 0; i < n; ++i) KeepFlatCopy(i, *sorted_[i]);
    sweepKept_ = true;
}

template <class F>
void PhysicsWorld::Candidates(const b2AABB& box, F&& visit) {
    // The flat copies of the sorted boxes are made again only when a sorted collider's box
    // changed or the sorted list was reordered; colliders that went off since leave holes,
    // and new ones wait (with the wide ones) in lists of their own.
    if (!sweepKept_) {
        EnsureSorted();
        KeepSweep();
    }
    const size_t n = sorted_.size();
    size_t i =
        static_cast<size_t>(std::lower_bound(sweepLowX_.begin(), sweepLowX_.begin() + static_cast<long>(n),
                                             box.lowerBound.x - kWide) -
                            sweepLowX_.begin());
    for (; i < n && sweepLowX_[i] <= box.upperBound.x; ++i) {
        b2AABB kept;
        kept.lowerBound = {sweepLowX_[i], sweepLowY_[i]};
        kept.upperBound = {sweepHighX_[i], sweepHighY_[i]};
        if (b2TestOverlap(kept, box) && sorted_[i]) visit(sorted_[i], &sweepCircle_[i]);
    }
    for (ColliderRec* f : fresh_)
        if (b2TestOverlap(f->box, box)) visit(f, nullptr);
    for (ColliderRec* w : wide_)
        if (b2TestOverlap(w->box, box)) visit(w, nullptr);
}

void PhysicsWorld::UpdateShapes() {
    // The world map an object keeps (rebuilt only below a change) is the one WorldOf works out,
    // by the same arithmetic; the ancestry alone is walked to see a re-parenting.
    cacheOn_ = true;
    cache_.clear();
    // An object whose world stamp is the one last seen has neither moved nor changed
    // parentage since, nor has anything above it: its shape and body stand.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        const size_t n = colliders_.size();
        // The records are scattered and so are their objects: the ones a few colliders ahead
        // are fetched while this one is worked on, the records first, then (once a record has
        // arrived) its object and world shape.
        if (i + 16 < n) Prefetch(colliders_[i + 16], 3 * 64);
        if (i + 8 < n) {
            const ColliderRec& ahead = *colliders_[i + 8];
            Prefetch(ahead.object, sizeof(GameObject));
            Prefetch(ahead.shape.data(), 64);
        }
        ColliderRec& rec = *colliders_[i];
        GameObject& obj = *rec.object;
        const bool still = !rec.pending && rec.worldStamp != 0 && obj.worldStamp() == rec.worldStamp;
        if (!still && (rec.pending || ChainOf(obj) != rec.chain)) {
            Build(rec);  // re-parented: it may belong to another body now
            rec.worldStamp = obj.worldStamp();
            SideHooks(rec);
            continue;
        }
        if (int layer = obj.layer(); layer != rec.layer) {
            rec.layer = layer;
            Refilter(rec);
        }
        // The side's hooks for this step's events, while the object is at hand.
        SideHooks(rec);
        if (still) continue;
        UpdateShape(rec, Affine2::World(obj), false);
        rec.worldStamp = obj.worldStamp();
    }
    cacheOn_ = false;
    cache_.clear();
}

void PhysicsWorld::SweepClass::clear() {
    lowX.clear();
    lowY.clear();
    highX.clear();
    highY.clear();
    rb.clear();
    at.clear();
    rec.clear();
    order.clear();
    narrow.clear();
    staying.clear();
    circleX.clear();
    circleY.clear();
    circleR.clear();
}

void PhysicsWorld::SweepClass::push(ColliderRec& r, size_t sortedIndex, bool hearsStay) {
    lowX.push_back(r.box.lowerBound.x);
    lowY.push_back(r.box.lowerBound.y);
    highX.push_back(r.box.upperBound.x);
    highY.push_back(r.box.upperBound.y);
    rb.push_back(r.rb);
    at.push_back(static_cast<uint32_t>(sortedIndex));
    rec.push_back(&r);
    order.push_back(r.order);
    narrow.push_back(static_cast<uint8_t>(r.narrow));
    staying.push_back(hearsStay ? 1 : 0);
    circleX.push_back(r.circleX);
    circleY.push_back(r.circleY);
    circleR.push_back(r.circleR);
}

bool PhysicsWorld::ClassesMeet(size_t x, size_t y) const {
    const size_t lx = x / 4, ly = y / 4;
    if (lx >= 32 || ly >= 32) return false;
    const bool triggerX = x & 2, triggerY = y & 2, bodyX = x & 1, bodyY = y & 1;
    if (!triggerX && !triggerY) return false;  // solid pairs are Box2D's
    if (!bodyX && !bodyY) return false;
    return LayersInteract(static_cast<int>(lx), static_cast<int>(ly));
}

void PhysicsWorld::SweepAgainst(const SweepClass& xs, size_t i, const SweepClass& cls, size_t from) {
    const float* lowX = cls.lowX.data();
    const float* lowY = cls.lowY.data();
    const float* highY = cls.highY.data();
    const size_t n = cls.size();
    const float ax = xs.highX[i], ay0 = xs.lowY[i], ay1 = xs.highY[i];
    size_t end = from;
    while (end < n && lowX[end] <= ax) ++end;
    // The boxes met along x are mostly apart along y, in no pattern a branch could guess:
    // the ones that meet in y too are listed without a branch each, then filtered.
    uint32_t* near = sweepNear_.data();
    size_t k = 0;
    for (size_t j = from; j < end; ++j) {
        near[k] = static_cast<uint32_t>(j);
        k += static_cast<size_t>((lowY[j] <= ay1) & (ay0 <= highY[j]));
    }
    const Rigidbody2D* body = xs.rb[i];
    ColliderRec* x = xs.rec[i];
    using Narrow = ColliderRec::Narrow;
    const auto xNarrow = static_cast<Narrow>(xs.narrow[i]);
    const float xScale = BoxScale(xs.lowX[i], xs.lowY[i], xs.highX[i], ay1);
    const uint64_t xOrder = xs.order[i];
    const bool xStaying = xs.staying[i] != 0;
    size_t touching = 0;
    for (size_t m = 0; m < k; ++m) {
        const size_t j = near[m];
        // The classes met have a body on one side at least; one body never meets itself.
        if (cls.rb[j] == body) continue;
        ColliderRec* y = cls.rec[j];
        // The boxes overlap (the sweep's order along x, and the test along y, say so), so a
        // shape of one piece is tested as PiecesOverlap would, without its box test; two
        // circles are told apart from the flat copies first, as PiecesTouch would.
        const auto yNarrow = static_cast<Narrow>(cls.narrow[j]);
        bool touch;
        if (xNarrow == Narrow::Circle && yNarrow == Narrow::Circle) {
            const float scale = std::max(xScale, BoxScale(lowX[j], lowY[j], cls.highX[j], highY[j]));
            const Quick q = CirclesQuick(xs.circleX[i], xs.circleY[i], xs.circleR[i], cls.circleX[j],
                                         cls.circleY[j], cls.circleR[j], QuickMargin(scale));
            touch = q == Quick::Overlap || (q == Quick::Unsure && PiecesTouch(x->shape[0], y->shape[0]));
        } else if (xNarrow != Narrow::Pieces && yNarrow != Narrow::Pieces) {
            touch = PiecesTouch(x->shape[0], y->shape[0]);
        } else {
            touch = PiecesOverlap(x->shape, y->shape);
        }
        if (!touch) continue;
        // The touching ones are listed again in place, and their slots of the pair table asked
        // for ahead, so that the lookups below wait for memory together rather than in turn.
        near[touching++] = static_cast<uint32_t>(j);
        if (!pairTable_.empty()) {
            const bool xFirst = xOrder < cls.order[j];
            __builtin_prefetch(&pairTable_[PairSlotOf(xFirst ? x : y, xFirst ? y : x, true)]);
        }
    }
    for (size_t m = 0; m < touching; ++m) {
        const size_t j = near[m];
        ColliderRec* y = cls.rec[j];
        // A continuing pair is marked in the flat array beside the live pairs, its stay heard
        // from the flags of the two members; nothing else of it is read.
        const bool xFirst = xOrder < cls.order[j];
        ColliderRec* a = xFirst ? x : y;
        ColliderRec* b = xFirst ? y : x;
        const uint32_t live = FindPair(a, b, true);
        if (live == kNoPair) {
            TouchPair(a, b, nullptr, true, nullptr);
            continue;
        }
        PairMark& mark = liveMarks_[live];
        if (mark.seenStep != stepIndex_) {
            mark.seenStep = stepIndex_;
            if (!mark.isNew) mark.stayHeard = xStaying || cls.staying[j] != 0;
        }
    }
}

void PhysicsWorld::SweepClasses(size_t cx, size_t cy) {
    // Each pair is met once, from its collider earlier in the sweep, against the later ones
    // whose left edge is not right of its box: a walk of the two lists merged in sweep order.
    const SweepClass& x = classes_[cx];
    const SweepClass& y = classes_[cy];
    if (cx == cy) {
        for (size_t i = 0; i + 1 < x.size(); ++i) SweepAgainst(x, i, x, i + 1);
        return;
    }
    size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        if (x.at[i] < y.at[j]) {
            SweepAgainst(x, i, y, j);
            ++i;
        } else {
            SweepAgainst(y, j, x, i);
            ++j;
        }
    }
}

void PhysicsWorld::FindTriggerPairs() {
    EnsureSorted();
    // The sorted colliders' boxes, for the queries, and their classes, for the sweep.
    // One pass over the records makes both, so each record is read once.
    const size_t n = sorted_.size();
    SizeFlatCopies(n);
    sweepNear_.resize(n);
    for (size_t c : liveClasses_) classes_[c].clear();
    liveClasses_.clear();
    for (size_t i = 0; i < n; ++i) {
        ColliderRec* r = sorted_[i];
        KeepFlatCopy(i, *r);
        SweepClass& cls = classes_[ClassOf(*r)];
        if (cls.size() == 0) liveClasses_.push_back(ClassOf(*r));
        // No game code runs before the step's events are gathered: the side's hooks hold.
        cls.push(*r, i, Hears(*r, Component::kTriggerStay));
    }
    sweepKept_ = true;
    std::sort(liveClasses_.begin(), liveClasses_.end());
    for (size_t i = 0; i < liveClasses_.size(); ++i)
        for (size_t j = i; j < liveClasses_.size(); ++j)
            if (ClassesMeet(liveClasses_[i], liveClasses_[j])) SweepClasses(liveClasses_[i], liveClasses_[j]);

    // The wide colliders, against the sorted ones of the classes they may meet and each other.
    auto consider = [this](ColliderRec* x, ColliderRec* y) {
        if (x->rb == y->rb) return;  // one body (the classes met have a body on one side)
        if (PiecesOverlap(x->shape, y->shape)) Touch(x, y, true, nullptr);
    };
    for (size_t i = 0; i < wide_.size(); ++i) {
        ColliderRec* w = wide_[i];
        const size_t cw = ClassOf(*w);
        const b2AABB& box = w->box;
        for (size_t c : liveClasses_) {
            if (!ClassesMeet(cw, c)) continue;
            const SweepClass& cls = classes_[c];
            size_t j = static_cast<size_t>(
                std::lower_bound(cls.lowX.begin(), cls.lowX.end(), box.lowerBound.x - kWide) -
                cls.lowX.begin());
            for (; j < cls.size() && cls.lowX[j] <= box.upperBound.x; ++j) {
                b2AABB other;
                other.lowerBound = {cls.lowX[j], cls.lowY[j]};
                other.upperBound = {cls.highX[j], cls.highY[j]};
                if (b2TestOverlap(other, box)) consider(w, cls.rec[j]);
            }
        }
        for (size_t j = i + 1; j < wide_.size(); ++j)
            if (b2TestOverlap(wide_[j]->box, box) && ClassesMeet(cw, ClassOf(*wide_[j])))
                consider(w, wide_[j]);
    }
}

// --- the step ---

void PhysicsWorld::Step(float seconds) {
    if (stepping_) {
        LogError(
            "A physics step was asked for while the physics events of a step were being delivered; ignored");
        return;
    }
    ++stepIndex_;
    Flush();
    SyncTransforms();
    world_->Step(seconds, 8, 3);
    WriteBack();
    // The solid contacts are brought up to date with where everything now stands, so that
    // the events describe the end of this step. That is all a Box2D step of no time would do
    // here: the step above found the new contacts and cleared the forces, and nothing has
    // added a fixture or moved a body since. The contact manager is Box2D's own member, only
    // handed out as const.
    const_cast<b2ContactManager&>(world_->GetContactManager()).Collide();
    UpdateShapes();
    FindTriggerPairs();
    stepping_ = true;
    CollectEvents();
    stepping_ = false;
}

void PhysicsWorld::SyncTransforms() {
    cacheOn_ = true;
    cache_.clear();
    // The body records and their objects a few ahead are fetched first, as in UpdateShapes.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (i + 16 < bodies_.size()) Prefetch(bodies_[i + 16], sizeof(BodyRec));
        if (i + 8 < bodies_.size()) Prefetch(bodies_[i + 8]->obj, sizeof(GameObject));
        BodyRec* b = bodies_[i];
        MatchPose(*b, PoseOf(*b->obj));
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (i + 16 < colliders_.size()) Prefetch(colliders_[i + 16], 64);
        ColliderRec& rec = *colliders_[i];
        if (rec.trigger || !rec.body) continue;  // only solid fixtures live in Box2D
        GameObject& obj = rec.collider->gameObject();
        WorldEntry entry = WorldOf(obj);
        if (entry.chain != rec.chain) {
            Build(rec);  // re-parented: it may belong to another body now
            continue;
        }
        if (int layer = obj.layer(); layer != rec.layer) {
            rec.layer = layer;
            Refilter(rec);
        }
        if (!rec.body->inverse.Then(entry.world).NearlyEquals(rec.rel)) {
            DestroyFixtures(rec);
            BuildFixtures(rec, entry.world);
        }
    }
    ApplyMasses();
    cacheOn_ = false;
    cache_.clear();
}

void PhysicsWorld::WriteBack() {
    for (BodyRec* b : bodies_) {
        if (!b->rb || b->body->GetType() == b2_staticBody) continue;
        b2Vec2 p = b->body->GetPosition();
        float angle = b->body->GetAngle();
        if (p == b->b2Position && angle == b->b2Angle) continue;
        bool turned = angle != b->b2Angle;
        b->b2Position = p;
        b->b2Angle = angle;
        GameObject& o = *b->obj;
        Vec2 wp = FromB2(p);
        o.SetPosition({wp.x, wp.y, o.position().z});
        if (turned) o.SetRotation(angle * kRadToDeg);
        b->pose = PoseOf(o);
        b->inverse = Affine2::Pose(b->pose.position, b->pose.degrees * kDegToRad).InversePose();
    }
}

void PhysicsWorld::Touch(ColliderRec* x, ColliderRec* y, bool trigger, b2Contact* contact) {
    ColliderRec* a = x->order < y->order ? x : y;
    ColliderRec* b = a == x ? y : x;
    const uint32_t live = FindPair(a, b, trigger);
    TouchPair(a, b, live == kNoPair ? nullptr : livePairs_[live], trigger, contact);
}

void PhysicsWorld::TouchPair(ColliderRec* a, ColliderRec* b, PairRec* known, bool trigger,
                             b2Contact* contact) {
    PairRec& p = known ? *known : NewPair(a, b, trigger);
    PairMark& mark = liveMarks_[p.live];
    if (mark.seenStep != stepIndex_) {
        mark.seenStep = stepIndex_;
        p.contacts.clear();
        // Worked out here, while both records are at hand; no game code runs before the
        // events are gathered, so the answer holds for them.
        if (!mark.isNew) {
            const uint16_t stay = HookBit(trigger, static_cast<int>(EventKind::Stay));
            mark.stayHeard = Hears(*a, stay) || Hears(*b, stay);
        }
    }
    if (contact && !trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        float sign = RecOf(contact->GetFixtureA()) == a ? 1.0f : -1.0f;
        for (int32 i = 0; i < contact->GetManifold()->pointCount; ++i)
            p.contacts.push_back({FromB2(wm.points[i]), Vec2{wm.normal.x, wm.normal.y} * sign,
                                  wm.separations[i] * kUnitsPerMeter});
    }
}

void PhysicsWorld::CollectEvents() {
    // Trigger pairs were touched by FindTriggerPairs; Box2D's contacts are the solid ones.
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext())
        if (c->IsTouching() && c->IsEnabled())
            Touch(RecOf(c->GetFixtureA()), RecOf(c->GetFixtureB()), false, c);

    // The walk's order does not matter: the events are sorted below, and no two pairs share
    // their colliders and kind.
    std::vector<Event> events;
    for (size_t i = 0; i < livePairs_.size();) {
        PairMark& mark = liveMarks_[i];
        const bool gone = mark.seenStep != stepIndex_;
        // A stay nobody on either side declares a handler for would call no-ops only.
        if (!gone && !mark.isNew && !mark.stayHeard) {
            ++i;
            continue;
        }
        PairRec& p = *livePairs_[i];
        Event e;
        e.trigger = p.trigger;
        e.orderA = p.a->order;
        e.orderB = p.b->order;
        e.a = Ref<Collider>(p.a->collider);
        e.b = Ref<Collider>(p.b->collider);
        if (gone) {
            e.kind = EventKind::Exit;
            e.enteredA = p.enteredA;
            e.enteredB = p.enteredB;
            Unlink(p);  // the last live pair takes slot i
            if (e.enteredA || e.enteredB) events.push_back(std::move(e));
            continue;
        }
        e.kind = mark.isNew ? EventKind::Enter : EventKind::Stay;
        e.pair = &p;
        e.pairId = p.id;
        mark.isNew = false;
        e.contacts = p.contacts;
        events.push_back(std::move(e));
        ++i;
    }
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return std::tie(x.orderA, x.orderB, x.trigger, x.kind) <
               std::tie(y.orderA, y.orderB, y.trigger, y.kind);
    });
    Deliver(events);
}

void PhysicsWorld::Deliver(std::vector<Event>& events) {
    for (Event& e : events) {
        bool trigger = e.trigger;
        if (e.kind == EventKind::Exit) {
            Collider* a = e.a.Get();
            Collider* b = e.b.Get();
            if (e.enteredA && a && b)
                SendSide(*a, AttachedRigidbody(*a), *b, EventKind::Exit, trigger, nullptr, 1);
            a = e.a.Get();
            b = e.b.Get();
            if (e.enteredB && a && b)
                SendSide(*b, AttachedRigidbody(*b), *a, EventKind::Exit, trigger, nullptr, 1);
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            if (e.pair->id != e.pairId) break;  // a handler switched one of the two off
            PairRec& p = *e.pair;
            bool& entered = side == 0 ? p.enteredA : p.enteredB;
            if (e.kind == EventKind::Enter)
                entered = true;
            else if (!entered)
                continue;
            Collider& self = side == 0 ? *p.a->collider : *p.b->collider;
            Collider& other = side == 0 ? *p.b->collider : *p.a->collider;
            SendSide(self, AttachedRigidbody(self), other, e.kind, trigger, &e.contacts,
                     side == 0 ? -1.0f : 1.0f);
        }
    }
}

bool PhysicsWorld::Hears(ColliderRec& rec, uint16_t hook) {
    // Asked for every continuing pair while the step's events are gathered, when no game code
    // runs, so a side's hooks are worked out once a step rather than once a pair.
    if (rec.hooksStep != stepIndex_) SideHooks(rec);
    return (rec.sideHooks & hook) != 0;
}

void PhysicsWorld::SideHooks(ColliderRec& rec) {
    if (rec.pending) Flush();  // attached anew first, as AttachedRigidbody would
    // The hooks of its object and of its body's object; the body's object is read once a step
    // for all the colliders it holds. An attached collider's body record is its Rigidbody2D's.
    uint16_t hooks = rec.object->componentHooks();
    if (rec.rb) {
        BodyRec* b = rec.body;
        if (b->hooksStep != stepIndex_) {
            b->objHooks = b->obj->componentHooks();
            b->hooksStep = stepIndex_;
        }
        hooks |= b->objHooks;
    }
    rec.sideHooks = hooks;
    rec.hooksStep = stepIndex_;
}

void PhysicsWorld::SendSide(Collider& self, Rigidbody2D* selfBody, Collider& other, EventKind kind,
                            bool trigger, const std::vector<ContactPoint2D>* contacts, float normalSign) {
    // Components that do not declare the event's handler would only run the no-op.
    const uint16_t hookBit = HookBit(trigger, static_cast<int>(kind));
    std::vector<Ref<Component>> receivers;
    auto addAll = [&](GameObject& o) {
        for (size_t i = 0; i < o.componentCount(); ++i)
            if (o.component(i).hooks() & hookBit) receivers.emplace_back(&o.component(i));
    };
    addAll(self.gameObject());
    if (selfBody && &selfBody->gameObject() != &self.gameObject()) addAll(selfBody->gameObject());

    std::optional<Collision> collision;
    if (!trigger) {
        std::vector<ContactPoint2D> points;
        if (contacts) {
            points = *contacts;
            for (ContactPoint2D& cp : points) cp.normal = cp.normal * normalSign;
        }
        Rigidbody2D* otherBody = AttachedRigidbody(other);
        Vec2 rel = (otherBody ? otherBody->velocity() : Vec2{}) - (selfBody ? selfBody->velocity() : Vec2{});
        collision.emplace(other, self, std::move(points), rel);
    }
    Ref<Collider> otherRef(other);
    const char* hook = HookName(trigger, static_cast<int>(kind));
    for (Ref<Component>& r : receivers) {
        Component* comp = r.Get();
        if (!comp || !comp->isActiveAndEnabled() || !otherRef) continue;
        try {
            if (trigger) {
                switch (kind) {
                    case EventKind::Enter:
                        comp->OnTriggerEnter(other);
                        break;
                    case EventKind::Stay:
                        comp->OnTriggerStay(other);
                        break;
                    case EventKind::Exit:
                        comp->OnTriggerExit(other);
                        break;
                }
            } else {
                switch (kind) {
                    case EventKind::Enter:
                        comp->OnCollisionEnter(*collision);
                        break;
                    case EventKind::Stay:
                        comp->OnCollisionStay(*collision);
                        break;
                    case EventKind::Exit:
                        comp->OnCollisionExit(*collision);
                        break;
                }
            }
        } catch (const std::exception& ex) {
            LogError(std::string("Unhandled exception in ") + hook + " of '" + comp->gameObject().Path() +
                     "': " + ex.what());
        } catch (...) {
            LogError(std::string("Unhandled exception in ") + hook + " of '" + comp->gameObject().Path() +
                     "'");
        }
    }
}

// --- queries ---

namespace {
std::vector<Collider*> InOrder(std::vector<ColliderRec*>& recs) {
    std::sort(recs.begin(), recs.end(), [](ColliderRec* x, ColliderRec* y) { return x->order < y->order; });
    std::vector<Collider*> out;
    out.reserve(recs.size());
    for (ColliderRec* r : recs) out.push_back(r->collider);
    return out;
}
}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, unsigned mask) {
    if (!(radius >= 0)) return {};
    Flush();
    b2Vec2 c{center.x, center.y};
    b2AABB box;
    box.lowerBound = {c.x - radius, c.y - radius};
    box.upperBound = {c.x + radius, c.y + radius};
    std::vector<ColliderRec*> hits;
    Candidates(box, [&](ColliderRec* rec, const KeptCircle* kept) {
        // One circle: its box is the record's (which the candidates met) and its centre and
        // radius are the kept copies (or the record's), so its object is read only for a
        // hit's layer.
        const KeptCircle own{rec->circleX, rec->circleY, rec->circleR,
                             rec->narrow == ColliderRec::Narrow::Circle};
        const KeptCircle& circle = kept ? *kept : own;
        if (circle.circle) {
            if (b2Distance(b2Vec2(circle.x, circle.y), c) <= radius + circle.r &&
                MaskHas(mask, rec->object->layer()))
                hits.push_back(rec);
            return;
        }
        if (!MaskHas(mask, rec->object->layer())) return;
        for (const WorldPiece& piece : rec->shape)
            if (b2TestOverlap(piece.box, box) && CircleTouches(piece, c, radius)) {
                hits.push_back(rec);
                return;
            }
    });
    return InOrder(hits);
}

std::vector<Collider*> PhysicsWorld::OverlapPointAll(Vec2 point, unsigned mask) {
    Flush();
    b2Vec2 p{point.x, point.y};
    b2AABB box;
    box.lowerBound = p;
    box.upperBound = p;
    b2Transform identity;
    identity.SetIdentity();
    std::vector<ColliderRec*> hits;
    Candidates(box, [&](ColliderRec* rec, const KeptCircle*) {
        if (!MaskHas(mask, rec->object->layer())) return;
        for (const WorldPiece& piece : rec->shape)
            if (b2TestOverlap(piece.box, box) && piece.shape().TestPoint(identity, p)) {
                hits.push_back(rec);
                return;
            }
    });
    return InOrder(hits);
}

std::vector<Collider*> PhysicsWorld::OverlapCollider(const Collider& collider, unsigned mask) {
    ColliderRec* self = collider.rec_;
    if (!self) return {};
    Flush();
    // The query shape stands where its object is now: where its world shape already stands
    // when the object has not moved since that was made.
    const Affine2 world = WorldOf(collider.gameObject()).world;
    std::vector<WorldPiece> made;
    const std::vector<WorldPiece>* query = &made;
    b2AABB box;
    if (!self->pending && world == self->shapeAt) {
        query = &self->shape;
        box = self->box;
    } else {
        MakeWorldPieces(collider, world, made, box, hull_);
    }
    if (query->empty()) return {};
    std::vector<ColliderRec*> hits;
    Candidates(box, [&](ColliderRec* rec, const KeptCircle*) {
        if (rec == self || !MaskHas(mask, rec->object->layer())) return;
        if (PiecesOverlap(*query, rec->shape)) hits.push_back(rec);
    });
    return InOrder(hits);
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   unsigned mask) {
    float len = direction.Length();
    if (!(len > 0) || !(distance >= 0)) return {};
    Flush();
    Vec2 dir = direction / len;
    Vec2 end = origin + dir * distance;
    b2Vec2 p1{origin.x, origin.y}, p2{end.x, end.y};
    b2AABB box;
    box.lowerBound = b2Min(p1, p2);
    box.upperBound = b2Max(p1, p2);
    b2Transform identity;
    identity.SetIdentity();
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1;
    bool hasLength = (p2 - p1).LengthSquared() > 0;
    std::vector<std::pair<uint64_t, RaycastHit2D>> hits;
    Candidates(box, [&](ColliderRec* rec, const KeptCircle*) {
        if (!MaskHas(mask, rec->object->layer())) return;
        bool found = false;
        RaycastHit2D best;
        for (const WorldPiece& piece : rec->shape) {
            if (piece.shape().TestPoint(identity, p1)) {
                // A ray that starts inside a collider meets it at once.
                best = {rec->collider, origin, -dir, 0, 0};
                found = true;
                break;
            }
            b2RayCastOutput out;
            if (hasLength && b2TestOverlap(piece.box, box) &&
                piece.shape().RayCast(&out, input, identity, 0) &&
                (!found || out.fraction * distance < best.distance)) {
                Vec2 at = origin + dir * (out.fraction * distance);
                best = {rec->collider, at, Vec2{out.normal.x, out.normal.y}, out.fraction * distance,
                        out.fraction};
                found = true;
            }
        }
        if (found) hits.emplace_back(rec->order, best);
    });
    std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
        return std::tie(x.second.distance, x.first) < std::tie(y.second.distance, y.first);
    });
    std::vector<RaycastHit2D> out;
    out.reserve(hits.size());
    for (auto& [order, hit] : hits) out.push_back(hit);
    return out;
}

// --- settings ---

void PhysicsWorld::SetLayersInteract(int a, int b, bool interact) {
    if (interact) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
    refilterAll_ = true;
}

void PhysicsWorld::SetLayerMask(int layer, unsigned mask) {
    for (int other = 0; other < 32; ++other) SetLayersInteract(layer, other, (mask >> other) & 1u);
}

}  // namespace engine::detail

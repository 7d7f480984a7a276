/*
 * Links a collider component to the physics world and caches its local shape. Enabling registers
 * it and disabling removes it; while `rec_` is set, setters also notify the world, which rebuilds
 * the collider at its next flush. Derived shapes supply only BuildPieces.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/Affine2.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), offset_(other.offset_) {}

Collider::~Collider() {
    // IfExists, unlike Current, does not create a world just to leave it; `false` suppresses exit
    // events.
    if (rec_)
        if (auto* world = detail::PhysicsWorld::IfExists()) world->RemoveCollider(*this, false);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Counted even while the collider is off, so pieces() still notices the change.
    ++shapeVersion_;
    if (rec_) detail::PhysicsWorld::Current().ColliderChanged(*this);
}

Rigidbody2D* Collider::attachedRigidbody() const {
    return rec_ ? detail::PhysicsWorld::Current().AttachedRigidbody(*this) : nullptr;
}

const std::vector<Collider::Piece>& Collider::pieces() const {
    // The versions start at 0 and 1, so the first call builds. The returned list is the cache
    // itself, rewritten after a shape change.
    if (piecesVersion_ != shapeVersion_) {
        pieces_.clear();
        BuildPieces(pieces_);
        piecesVersion_ = shapeVersion_;
    }
    return pieces_;
}

Bounds Collider::bounds() const {
    if (!owner()) return {offset_, {}};
    detail::Affine2 world = detail::Affine2::World(gameObject());
    const auto& ps = pieces();
    if (ps.empty()) return {world.Apply(offset_), {}};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    auto take = [&](Vec2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    };
    for (const Piece& p : ps) {
        if (p.points.empty()) {
            Vec2 c = world.Apply(p.center);
            // Radius 0.5 under scales 2 and 3 gives 1.5, a box 3 units wide.
            float r = p.radius * world.MaxAxisScale();
            take(c - Vec2{r, r});
            take(c + Vec2{r, r});
        } else {
            for (Vec2 v : p.points) take(world.Apply(v));
        }
    }
    return Bounds::FromMinMax(lo, hi);
}

void Collider::OnEnable() {
    detail::PhysicsWorld::Current().AddCollider(*this);
}

void Collider::OnDisable() {
    if (rec_) detail::PhysicsWorld::Current().RemoveCollider(*this, true);
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Bounds.h"

// The common base of the 2D collider components (CircleCollider2D, BoxCollider2D,
// PolygonCollider2D). A collider takes part in physics while it is enabled and its object is
// active in the scene; it follows its object's world transform (position, rotation and
// scale) at every physics step, and its shape changes (size, offset, trigger flag) apply
// before the next step or query.
//
// A collider is attached to the nearest Rigidbody2D on its object or above it, which moves
// it; without one it simply stands where its object stands (a solid one as a static body).
// A re-parented collider is attached anew at the next step. Its layer is its object's layer
// (GameObject::layer), read at every step.
//
// Trigger colliders (isTrigger) report OnTriggerEnter/Stay/Exit; solid ones collide and
// report OnCollisionEnter/Stay/Exit. Both are delivered after the step to the components of
// the collider's object and of its body's object (PhysicsWorld has the full rules).
// Switching a collider off sends the exit events of its current pairs at once and it stops
// reporting.
namespace engine {

class Rigidbody2D;
namespace detail {
class PhysicsWorld;
struct ColliderRec;
}  // namespace detail

class Collider : public Component {
  public:
    Collider() = default;
    // A copy has the shape and flags of the original and is not yet in the physics world.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    // Takes effect before the next step or query; the pairs of the old kind exit then.
    void SetIsTrigger(bool trigger);
    // The shape's centre in the object's local space.
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    // The Rigidbody2D that moves this collider, or null when none does (or it is off).
    Rigidbody2D* attachedRigidbody() const;
    // True while the collider is in the physics world (enabled, object active in the scene).
    bool inWorld() const { return rec_ != nullptr; }

    // The world axis-aligned box around the shape, from the object's transform as it is now.
    Bounds bounds() const;
    // The point of bounds() nearest to `point` (the point itself when inside).
    Vec2 ClosestPointOnBounds(Vec2 point) const { return bounds().ClosestPoint(point); }

    // One convex piece of the shape, in the object's local space (offset applied): a circle
    // (points empty) or a convex polygon of 3 to 8 points.
    struct Piece {
        Vec2 center;
        float radius = 0;
        std::vector<Vec2> points;
    };
    // The convex pieces of the shape; empty when the shape has no area.
    const std::vector<Piece>& pieces() const;

  protected:
    // Builds the convex pieces of the shape in local space (offset included).
    virtual void BuildPieces(std::vector<Piece>& out) const = 0;
    // Called by the setters of the derived shapes.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class detail::PhysicsWorld;

    bool isTrigger_ = false;
    Vec2 offset_{};
    uint32_t shapeVersion_ = 1;
    mutable uint32_t piecesVersion_ = 0;
    mutable std::vector<Piece> pieces_;
    detail::ColliderRec* rec_ = nullptr;
};

}  // namespace engine

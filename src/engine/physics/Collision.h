#pragma once

#include <utility>
#include <vector>

#include "engine/Math.h"

// What a solid contact tells each of its two sides: OnCollisionEnter/Stay/Exit receive one,
// seen from the receiving side. As in the usual engines, `collider` is the incoming (other)
// collider and `otherCollider` the receiver's own; the contact normals point from the other
// collider towards the receiver's. The object is valid for the duration of the call.
namespace engine {

class Collider;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vec2 point;          // world position of the contact
    Vec2 normal;         // unit vector from the other collider towards the receiver's
    float separation{};  // negative while the shapes overlap (world units)
};

class Collision {
  public:
    Collision(Collider& collider, Collider& otherCollider, std::vector<ContactPoint2D> contacts,
              Vec2 relativeVelocity)
        : collider_(&collider),
          otherCollider_(&otherCollider),
          contacts_(std::move(contacts)),
          relativeVelocity_(relativeVelocity) {}

    // The other side's collider, and its object and body (null when it has none).
    Collider& collider() const { return *collider_; }
    GameObject& gameObject() const;
    Rigidbody2D* rigidbody() const;
    // The receiver's own collider and body.
    Collider& otherCollider() const { return *otherCollider_; }
    Rigidbody2D* otherRigidbody() const;

    // The contact points of this step; empty on exit.
    const std::vector<ContactPoint2D>& contacts() const { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    // The other body's velocity minus the receiver's (world units per second).
    Vec2 relativeVelocity() const { return relativeVelocity_; }

  private:
    Collider* collider_;
    Collider* otherCollider_;
    std::vector<ContactPoint2D> contacts_;
    Vec2 relativeVelocity_;
};

}  // namespace engine

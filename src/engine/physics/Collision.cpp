/*
 * Resolves objects and bodies when asked, through the stored colliders, so both must still exist
 * at the call.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

namespace engine {

GameObject& Collision::gameObject() const {
    return collider_->gameObject();
}
Rigidbody2D* Collision::rigidbody() const {
    return collider_->attachedRigidbody();
}
Rigidbody2D* Collision::otherRigidbody() const {
    return otherCollider_->attachedRigidbody();
}

}  // namespace engine

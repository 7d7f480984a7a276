#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// A 2D rigid body: the colliders on its object and below it (down to the next body) move
// with it as one body. Dynamic bodies are moved by the physics step (velocity, forces,
// impulses, drag, gravity × gravityScale) and write their pose back to the object after
// every step; kinematic bodies move only by their velocity; static ones do not move by
// themselves. Setting the object's transform moves (teleports) any of them at the next step.
// Gravity scale is 0 by default, as the game is seen from above.
//
// The body exists while the component is enabled and its object is active in the scene.
// Values set while it is off are kept and used when it comes on; forces and impulses given
// while it is off are dropped.
namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
// Force: applied over the next step (mass × world units / s²); Impulse: changes the
// velocity at once (mass × world units / s).
enum class ForceMode2D { Force, Impulse };

namespace detail {
class PhysicsWorld;
struct BodyRec;
}  // namespace detail

class Rigidbody2D final : public Component {
  public:
    Rigidbody2D() = default;
    // A copy has the original's settings (not its velocity) and is not yet in the world.
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);

    // World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // The length of velocity().
    float speed() const { return velocity().Length(); }
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // At the centre of mass; no effect on kinematic and static bodies.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Counter-clockwise; torque in mass × world units² / s² (impulse: × s).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // The body's mass, whatever the size of its colliders (default 1); above 0.
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Velocity lost per second, as a rate (0: none).
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    // True while the body is in the physics world.
    bool inWorld() const { return rec_ != nullptr; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class detail::PhysicsWorld;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    Vec2 velocity_{};
    float angularVelocity_ = 0;  // degrees per second
    bool freezeRotation_ = false;
    float gravityScale_ = 0;
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    detail::BodyRec* rec_ = nullptr;
};

}  // namespace engine

#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_timer.h>

#include <cassert>

#include "engine/physics/PhysicsWorld.h"

// Box2D times each island of every step for its profile (b2World::GetProfile), which the game
// never reads: with a body for every enemy and projectile that is thousands of clock reads a
// step. The library calls its timer through its exported symbols, so these definitions, linked
// with every world's bodies, stand in for its own and read no clock.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

namespace engine {

Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      bodyType_(other.bodyType_),
      freezeRotation_(other.freezeRotation_),
      gravityScale_(other.gravityScale_),
      mass_(other.mass_),
      linearDrag_(other.linearDrag_),
      angularDrag_(other.angularDrag_) {}

Rigidbody2D::~Rigidbody2D() {
    if (rec_)
        if (auto* world = detail::PhysicsWorld::IfExists()) world->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    detail::PhysicsWorld::Current().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (rec_) detail::PhysicsWorld::Current().RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (rec_) detail::PhysicsWorld::Current().BodyChanged(*this);
}

Vec2 Rigidbody2D::velocity() const {
    return rec_ ? detail::FromB2(rec_->body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (rec_) rec_->body->SetLinearVelocity(detail::ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return rec_ ? rec_->body->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (rec_) rec_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!rec_) return;
    b2Vec2 f = detail::ToB2(force);
    if (mode == ForceMode2D::Force)
        rec_->body->ApplyForceToCenter(f, true);
    else
        rec_->body->ApplyLinearImpulseToCenter(f, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!rec_) return;
    // Inertia scales with length squared between world units and metres.
    float t = torque * detail::kMetersPerUnit * detail::kMetersPerUnit;
    if (mode == ForceMode2D::Force)
        rec_->body->ApplyTorque(t, true);
    else
        rec_->body->ApplyAngularImpulse(t, true);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    if (rec_) detail::PhysicsWorld::Current().BodyChanged(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (rec_) detail::PhysicsWorld::Current().BodyChanged(*this);
}

void Rigidbody2D::SetMass(float mass) {
    assert(mass > 0 && "a body's mass must be above 0");
    mass_ = mass;
    if (rec_) detail::PhysicsWorld::Current().BodyChanged(*this);
}

void Rigidbody2D::SetLinearDrag(float drag) {
    linearDrag_ = drag;
    if (rec_) detail::PhysicsWorld::Current().BodyChanged(*this);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (rec_) detail::PhysicsWorld::Current().BodyChanged(*this);
}

}  // namespace engine

#pragma once

#include <vector>

#include "engine/Math.h"

// The game's entry to 2D physics: queries, the layer collision matrix, gravity and the step.
//
// The physics world of the running engine::Runtime is made on first use (the first
// collider or body that comes on, or the first call here) and steps at every fixed step of
// game time (Time::fixedDeltaTime), right after the FixedUpdate hooks; it goes away with
// the runtime. Its events and rules are described in PhysicsWorld.h.
//
// Queries answer every matching collider, sorted by creation order (Component::
// creationIndex), never in the broad phase's order, so the first of equals is stable. They
// include trigger colliders and see colliders where the last step (or the collider's last
// shape change) put them. Layer masks have bit n set for layer n (engine::Layers).
namespace engine {

class Collider;

struct RaycastHit2D {
    Collider* collider = nullptr;
    Vec2 point;          // where the ray enters the collider (the origin when it starts inside)
    Vec2 normal;         // the surface normal there (against the ray when it starts inside)
    float distance = 0;  // world units from the origin
    float fraction = 0;  // distance / the ray's length
};

namespace Physics2D {

inline constexpr unsigned kAllLayers = ~0u;
// Every layer but "Ignore Raycast" (layer 2).
inline constexpr unsigned kDefaultRaycastLayers = ~(1u << 2);

// Colliders whose shape overlaps the circle (touching counts).
std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius,
                                        unsigned layerMask = kDefaultRaycastLayers);
// Colliders whose shape contains the point (the edge counts).
std::vector<Collider*> OverlapPointAll(Vec2 point, unsigned layerMask = kDefaultRaycastLayers);
// Colliders overlapping the given collider's shape where its object is now, the collider
// itself left out; empty when the collider is off.
std::vector<Collider*> OverlapCollider(const Collider& collider, unsigned layerMask = kAllLayers);
// Every collider the segment from `origin` along `direction` (any length) over `distance`
// world units meets, once each at its first point, sorted by distance (then creation order).
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                     unsigned layerMask = kDefaultRaycastLayers);

// The collision matrix: which layer pairs produce trigger and contact events and solid
// contacts (all pairs by default). Takes effect at the next step; pairs it stops end with
// exit events then. Queries do not look at it.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
// The layers that `layer` interacts with, as a mask; setting it also sets the other side.
unsigned GetLayerCollisionMask(int layer);
void SetLayerCollisionMask(int layer, unsigned mask);

// World units per second²; (0, -9.81) by default (bodies have gravity scale 0 by default).
Vec2 gravity();
void SetGravity(Vec2 gravity);

// Runs one physics step of `seconds` now, events included, outside the frame's fixed steps.
void Simulate(float seconds);

// Registers "Rigidbody2D", "BoxCollider2D", "CircleCollider2D" and "PolygonCollider2D" with
// engine::ComponentTypes for layout and template files; calling it again does nothing new.
void RegisterComponentTypes();

}  // namespace Physics2D
}  // namespace engine

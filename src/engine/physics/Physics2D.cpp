/*
 * Forwards the game's physics calls to the current world. Layer numbers are checked here first,
 * because the world uses them unchecked as matrix indices and shift counts. A bad layer is logged
 * and the call then changes nothing or answers a neutral value.
 */
#include "engine/physics/Physics2D.h"

#include <string>

#include "engine/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics2D {
namespace {

detail::PhysicsWorld& World() {
    // Creates the world on first use, so even reading gravity needs a running Runtime.
    return detail::PhysicsWorld::Current();
}

bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    LogError(std::string(what) + ": no layer " + std::to_string(layer) + " (layers are 0 to 31)");
    return false;
}

}  // namespace

std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, unsigned layerMask) {
    return World().OverlapCircleAll(center, radius, layerMask);
}

std::vector<Collider*> OverlapPointAll(Vec2 point, unsigned layerMask) {
    return World().OverlapPointAll(point, layerMask);
}

std::vector<Collider*> OverlapCollider(const Collider& collider, unsigned layerMask) {
    return World().OverlapCollider(collider, layerMask);
}

std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, unsigned layerMask) {
    return World().RaycastAll(origin, direction, distance, layerMask);
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA, "IgnoreLayerCollision") || !ValidLayer(layerB, "IgnoreLayerCollision")) return;
    // The world stores which layers interact, the opposite of `ignore`, hence the negation here
    // and in the getter.
    World().SetLayersInteract(layerA, layerB, !ignore);
}

bool GetIgnoreLayerCollision(int layerA, int layerB) {
    if (!ValidLayer(layerA, "GetIgnoreLayerCollision") || !ValidLayer(layerB, "GetIgnoreLayerCollision"))
        return false;
    return !World().LayersInteract(layerA, layerB);
}

unsigned GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer, "GetLayerCollisionMask")) return 0;
    return World().LayerMask(layer);
}

void SetLayerCollisionMask(int layer, unsigned mask) {
    if (!ValidLayer(layer, "SetLayerCollisionMask")) return;
    // Rewrites the layer's whole row: mask 5 for layer 3 leaves it interacting with layers 0 and 2
    // only.
    World().SetLayerMask(layer, mask);
}

Vec2 gravity() {
    return World().gravity();
}
void SetGravity(Vec2 g) {
    World().SetGravity(g);
}

void Simulate(float seconds) {
    // A call made from a handler while a step delivers its events is logged and dropped.
    World().Step(seconds);
}

}  // namespace engine::Physics2D

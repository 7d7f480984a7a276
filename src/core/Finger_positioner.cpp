/*
 * Copies the target's position on each frame, and leaves the finger where it is when trTarget is
 * empty.
 */
#include "core/Finger_positioner.h"

#include "engine/GameObject.h"

namespace qm {

void Finger_positioner::Set_position(engine::GameObject& target) {
    trTarget = target;
    isTracking = true;
    gameObject().SetPosition(target.position());
}

void Finger_positioner::Update() {
    if (!isTracking || !trTarget) return;
    gameObject().SetPosition(trTarget->position());
}

}  // namespace qm

/*
 * Moves an object along a straight line by elapsed time: Init arms the move, Update advances it,
 * and Cancel is the single exit for both arrival and an early stop.
 */
#include "core/ObjectMover.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {

void ObjectMover::Init(engine::Vec3 start, engine::Vec3 end) {
    pos_start = start;
    pos_end = end;
    // An offset of 3 in x and 4 in y is 5 units, so 0.45 s; z does not count.
    duration = kSecondsPerUnit * std::hypot(end.x - start.x, end.y - start.y);
    elapsed_ = 0;
    cor = true;
    if (duration <= 0) Cancel();
}

void ObjectMover::Cancel() {
    if (!cor) return;
    cor = false;
    gameObject().SetPosition(pos_end);
    engine::Destroy(gameObject());
}

void ObjectMover::Update() {
    if (!cor) return;
    if (elapsed_ >= duration) {
        Cancel();
        return;
    }
    const float t = std::clamp(elapsed_ / duration, 0.0f, 1.0f);
    // t = 0.25 gives s = 0.1875 - 0.03125 = 0.15625 and t = 0.5 gives 0.5, so the move is slow at
    // both ends.
    const float s = 3 * t * t - 2 * t * t * t;
    gameObject().SetPosition({pos_start.x + (pos_end.x - pos_start.x) * s,
                              pos_start.y + (pos_end.y - pos_start.y) * s,
                              pos_start.z + (pos_end.z - pos_start.z) * s});
    elapsed_ += static_cast<float>(engine::Time::deltaTime());
}

}  // namespace qm

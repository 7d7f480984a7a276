/*
 * Schedules the removal once in Start, with no Update of its own.
 */
#include "core/SelfDestroyer.h"

#include "engine/Scene.h"

namespace qm {

void SelfDestroyer::Start() {
    engine::Destroy(gameObject(), kDelay);
}

}  // namespace qm

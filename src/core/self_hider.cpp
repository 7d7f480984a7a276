/*
 * Switches its own object off as soon as it starts.
 */
#include "core/self_hider.h"

#include "engine/GameObject.h"

namespace qm {

void self_hider::Start() {
    gameObject().SetActive(false);
}

}  // namespace qm

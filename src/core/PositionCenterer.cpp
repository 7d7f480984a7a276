/*
 * Sets the position once in Awake; later moves are not undone.
 */
#include "core/PositionCenterer.h"

#include "engine/GameObject.h"

namespace qm {

void PositionCenterer::Awake() {
    gameObject().SetPosition({0, 0, 0});
}

}  // namespace qm

#pragma once

#include "engine/Component.h"

namespace qm {

// A mover of older assets that nothing arms; it does nothing.
class SelfMover : public engine::Component {};

}  // namespace qm

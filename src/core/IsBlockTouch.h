#pragma once

#include "engine/Component.h"

namespace qm {

// Marks an object whose colliders block touches on the battle map: a press that begins over
// one starts no camera drag. On an interface object it blocks for every element below it
// (the layout marks the interface root). It has no behaviour of its own.
class IsBlockTouch : public engine::Component {};

}  // namespace qm

#pragma once

#include "engine/Component.h"

namespace qm {

// Marks a loot counter of older layouts; nothing looks for it.
class Counter_loot : public engine::Component {};

}  // namespace qm

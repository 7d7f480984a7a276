#pragma once

#include "engine/Component.h"

namespace qm {

// Marks an enemy's damage source of older assets; nothing looks for it.
class Damage_zombie : public engine::Component {};

}  // namespace qm

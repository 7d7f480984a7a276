#pragma once

#include "engine/Component.h"

namespace qm {

// Marks a soldier's damage source of older assets; nothing looks for it.
class Damage_soldier : public engine::Component {};

}  // namespace qm

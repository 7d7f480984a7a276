#pragma once

#include "engine/Component.h"

namespace qm {

// Marks a knock-back source of older assets; nothing looks for it.
class Knockback : public engine::Component {};

}  // namespace qm

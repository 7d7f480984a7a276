#pragma once

#include "engine/Component.h"

namespace qm {

// Marks a card of older layouts; nothing looks for it.
class Id_card : public engine::Component {};

}  // namespace qm

#pragma once

#include "engine/Component.h"

namespace qm {

// Marks a number label of older layouts; its operations do nothing.
class FixedFont_number : public engine::Component {};

}  // namespace qm

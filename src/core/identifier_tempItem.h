#pragma once

#include "engine/Component.h"

namespace qm {

// Marks a pending-item card of older layouts; nothing looks for it.
class identifier_tempItem : public engine::Component {};

}  // namespace qm

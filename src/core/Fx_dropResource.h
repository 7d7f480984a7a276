#pragma once

#include "engine/Component.h"

namespace qm {

// Marks a resource-drop effect of older assets; nothing looks for it.
class Fx_dropResource : public engine::Component {};

}  // namespace qm

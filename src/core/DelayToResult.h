#pragma once

#include "engine/Component.h"

namespace qm {

// Marks an effect of older assets that once delayed the result window; nothing looks for it.
class DelayToResult : public engine::Component {};

}  // namespace qm

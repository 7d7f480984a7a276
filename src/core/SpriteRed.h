#pragma once

#include "engine/Component.h"

namespace qm {

// The hit flash: tints every sprite below its object red for one frame, then back, then
// removes itself.
class SpriteRed : public engine::Component {};

}  // namespace qm

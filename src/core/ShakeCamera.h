#pragma once

#include "engine/Component.h"

namespace qm {

// One camera shake: added to "cam_root", it plays the first child animator's "shake" state,
// waits 0.7 s of game time, disables that animator and removes itself.
class ShakeCamera : public engine::Component {};

}  // namespace qm

#pragma once

#include "engine/Component.h"

namespace qm {

// A scene marker of the input layer with no data and no behaviour; nothing looks for it, so
// where a layout carries it, it does nothing.
class Grab_mouse : public engine::Component {};

}  // namespace qm

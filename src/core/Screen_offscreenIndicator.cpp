#include "core/Screen_offscreenIndicator.h"

namespace qm::Screen_offscreenIndicator {

Placement GetPos(float, float) { return {}; }

}  // namespace qm::Screen_offscreenIndicator

#pragma once

#include "engine/Component.h"

namespace qm {

// The battle camera's zoom component, added to the service host for a battle.
class ScreenZoom : public engine::Component {};

}  // namespace qm

#pragma once

#include "engine/Component.h"

namespace qm {

// The time-tower life tower's behaviour (103): it marks the tower's kind and never acts.
class Unit_lifetower_timeTower : public engine::Component {};

}  // namespace qm

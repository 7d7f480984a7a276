#pragma once

#include "core/GameTypes.h"

// The base camp's component names that layout and template files may use; game/Boot.cpp registers
// them once per run.
namespace qm::GameTypes {

void RegisterBasecamp();  // base camp

}  // namespace qm::GameTypes

#pragma once

#include "core/GameTypes.h"

// The shop's component names that layout and template files may use; game/Boot.cpp registers
// them once per run.
namespace qm::GameTypes {

void RegisterShop();  // shop and inventory

}  // namespace qm::GameTypes

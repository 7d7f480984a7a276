#pragma once

#include "engine/Component.h"

namespace qm {

// Marks the child of a tower template that is its shooting point.
class Identifier_trShoot : public engine::Component {};

}  // namespace qm

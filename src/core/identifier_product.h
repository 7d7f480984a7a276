#pragma once

#include "engine/Component.h"

namespace qm {

// Marks a shop product card; the shop collects every marked object under its "layout" and
// keys it by the object's name read as a shop id.
class identifier_product : public engine::Component {};

}  // namespace qm

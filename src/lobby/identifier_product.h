#pragma once

#include "engine/Component.h"

// Marks a shop card object: the shop collects every object under its layout that carries it
// and keys the card by the object's name, read as a shop id. Holds no data.
namespace qm {

class identifier_product : public engine::Component {};

}  // namespace qm

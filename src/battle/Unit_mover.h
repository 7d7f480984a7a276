#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace qm {

class Unit;

// Walks a movable soldier to a destination on the navigation mesh; present on the unit's
// object exactly while a move is under way.
class Unit_mover : public engine::Component {
  public:
    void Init(Unit& unit);
    void MoveTo(float x, float y);

    engine::Ref<Unit> unit;
};

}  // namespace qm

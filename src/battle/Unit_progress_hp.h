#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace qm {

class Unit;

// The hit-point bar over a placed unit, written by Unit::TakeDamage.
class Unit_progress_hp : public engine::Component {
  public:
    void Init(Unit& unit);
    void SetUI_bar(float amount);
    engine::Ref<Unit> unit;
};

}  // namespace qm

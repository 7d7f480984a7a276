#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace qm {

class Unit;

// The cooldown bar over a placed unit; its behaviour writes the progress 0..1 every frame.
class Unit_progress_coolAtk : public engine::Component {
  public:
    void Init(Unit& unit);
    void SetUI_bar(float amount);
    engine::Ref<Unit> unit;
};

}  // namespace qm

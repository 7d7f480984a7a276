#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
}

namespace qm {

class Unit;

// The hit-point bar over a placed unit: an interface object that follows the unit's
// "pos_hp" while the player's progress-bar setting is on, written by Unit::TakeDamage.
class Unit_progress_hp final : public engine::Component {
  public:
    // Makes the bar (fill 1, the buff icons hidden, shown per the setting).
    void Init(Unit& owner);
    // At 1 or more the bar hides; below, it shows that fill while the setting is on.
    void SetUI_bar(float amount);
    void LateUpdate() override;
    void OnDestroy() override;

    engine::Ref<Unit> unit;
    engine::Ref<engine::GameObject> objHp;
    engine::Ref<engine::GameObject> tr_progress;  // "effect/progress"
    engine::Ref<engine::ui::Image> imgHp_bar;     // "effect/progress/bar"

  private:
    engine::Ref<engine::GameObject> anchor_;  // the unit's "pos_hp", kept (Kept_child)
};

}  // namespace qm

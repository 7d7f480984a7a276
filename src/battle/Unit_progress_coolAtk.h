#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
}

namespace qm {

class Unit;

// The cooldown bar over a placed unit whose sheet cooldown is above 0: an interface object
// that follows the unit's "pos_coolAtk" while the player's progress-bar setting is on. The
// unit's behaviour writes the progress 0..1 every frame.
class Unit_progress_coolAtk final : public engine::Component {
  public:
    // Makes the bar (fill 0, shown per the setting).
    void Init(Unit& owner);
    // At 1 or more the bar hides; below, it shows that fill while the setting is on.
    void SetUI_bar(float amount);
    void LateUpdate() override;
    void OnDestroy() override;

    engine::Ref<Unit> unit;
    engine::Ref<engine::GameObject> objCoolAtk;
    engine::Ref<engine::ui::Image> imgCoolAtk_bar;

  private:
    engine::Ref<engine::GameObject> anchor_;  // the unit's "pos_coolAtk", kept (Kept_child)
};

}  // namespace qm

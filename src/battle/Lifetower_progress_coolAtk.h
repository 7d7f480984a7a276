#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
}

namespace qm {

class Lifetower;

// The cooldown bar over the life tower, made from "new/fx/progress_coolAtk" on the interface's
// effect layer. The tower's behaviour writes the progress 0..1 every frame; with the player's
// progress-bar setting on the bar follows the tower's "pos_coolAtk" on screen. Destroyed with
// the life tower.
class Lifetower_progress_coolAtk final : public engine::Component {
  public:
    // Makes the bar (fill 0, shown per the setting).
    void Init(Lifetower& owner);
    // Hides the bar at 1 or more; otherwise, with the setting on, shows it with that fill.
    void SetUI_bar(float amount);
    void LateUpdate() override;
    void OnDestroy() override;

    engine::Ref<Lifetower> lifetower;
    engine::Ref<engine::GameObject> objCoolAtk;
    engine::Ref<engine::ui::Image> imgCoolAtk_bar;
};

}  // namespace qm

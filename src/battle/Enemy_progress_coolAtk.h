#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
}

namespace qm {

class Enemy;

// The attack-cooldown bar of one enemy: a floating object "new/fx/progress_coolAtk" under the
// interface layer "fx_layer" that follows the enemy's "pos_coolAtk". It fills while the enemy
// reloads and vanishes when it is ready; nothing shows while the player's bar setting is off.
// Destroying the component destroys the floating object.
class Enemy_progress_coolAtk final : public engine::Component {
  public:
    // Makes the floating object at the enemy's "pos_coolAtk", empty.
    void Init(Enemy& enemy);
    // Share of the cooldown that has run, 0..1; 1 or more hides the bar.
    void SetUI_bar(float amount);

    void Update() override;
    void OnDestroy() override;

    engine::Ref<engine::GameObject> objCoolAtk;
    engine::Ref<engine::ui::Image> imgCoolAtk_bar;
    engine::Ref<Enemy> enemy;

  private:
    engine::Ref<engine::GameObject> pos_coolAtk_;
};

}  // namespace qm

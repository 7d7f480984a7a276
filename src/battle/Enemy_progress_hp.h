#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
}

namespace qm {

class Enemy;

// The hit-point bar of one enemy, with its buff icons: a floating object "new/fx/progress_hp"
// under the interface layer "fx_layer" that follows the enemy's "pos_hp" on screen. A full
// bar is never shown, and nothing shows while the player's bar setting is off. Lives on the
// enemy's object; destroying it destroys the floating object.
class Enemy_progress_hp final : public engine::Component {
  public:
    // Makes the floating object at the enemy's "pos_hp" with every icon hidden and a full bar.
    void Init(Enemy& enemy);
    // Fill of the bar, 0..1; 1 or more hides it.
    void SetUI_bar(float amount);
    void Show_buffSlow(bool b);
    void Show_buffStun(bool b);
    void Show_cloaking(bool b);
    void Show_resist_cloaking(bool b);

    void Update() override;
    void OnDestroy() override;

    // Where a world point shows on the interface layer: its screen point under the battle
    // camera, the point itself when there is no camera.
    static engine::Vec3 ScreenPoint(engine::Vec3 world);
    static engine::Vec3 ScreenPoint(const engine::GameObject& anchor) {
        return ScreenPoint(anchor.position());
    }
    // The interface layer the floating bars live under ("fx_layer" of the interface root).
    static engine::GameObject* Layer();
    // The enemy's "pos_hp" child as Find answers it at this moment (kept between calls): the
    // damage numbers stand over it.
    engine::GameObject* Number_anchor();

    engine::Ref<engine::GameObject> objHp;
    engine::Ref<engine::GameObject> tr_progress;
    engine::Ref<engine::ui::Image> imgHp_bar;
    engine::Ref<Enemy> enemy;
    std::vector<std::string> buff_names;

  private:
    void Show_icon(std::string_view name, bool b);
    engine::Ref<engine::GameObject> pos_hp_;
    engine::Ref<engine::GameObject> numberAnchor_;
};

}  // namespace qm

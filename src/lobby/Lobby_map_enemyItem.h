#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
}

// One enemy icon of a stage's enemy row (the stage map's preview, the battle's start label):
// it keeps the enemy's id and opens the enemy detail dialog when the icon is pressed. It lives
// and dies with its icon.
namespace qm {

class Lobby_map_enemyItem : public engine::Component {
  public:
    // Keeps the id and wires the icon's own button to Press_enemy.
    void Init(int enemyId);
    // Opens the enemy detail dialog on this enemy.
    void Press_enemy();
    // Removes the click handlers from the button and forgets it.
    void OnDestroy() override;

    int enemy_id = -1;
    engine::Ref<engine::ui::Button> btn;
};

}  // namespace qm

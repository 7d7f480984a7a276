/*
 * Connects one enemy icon to the detail dialog: Init stores the enemy id and adds the click
 * listener, and OnDestroy removes the button's listeners again.
 */
#include "lobby/Lobby_map_enemyItem.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "lobby/Dialog_enemyDetail.h"

namespace qm {

void Lobby_map_enemyItem::Init(int enemyId) {
    enemy_id = enemyId;
    btn = engine::Ref<engine::ui::Button>(gameObject().GetComponent<engine::ui::Button>());
    if (!btn) return;
    // The listener holds a Ref and tests it, so a click after this component is gone does nothing.
    engine::Ref<Lobby_map_enemyItem> self(this);
    btn->onClick().AddListener([self] {
        if (self) self->Press_enemy();
    });
}

void Lobby_map_enemyItem::Press_enemy() {
    Dialog_enemyDetail::Show(enemy_id);
}

void Lobby_map_enemyItem::OnDestroy() {
    if (btn) btn->onClick().RemoveAllListeners();
    btn = engine::Ref<engine::ui::Button>();
}

}  // namespace qm

/*
 * Polls every frame while a card is lifted and picks the visible panel by whether
 * "layout/grabbedItem" has a child.
 */
#include "battle/Battle_cancelArea_sensor.h"

#include "battle/Battle.h"
#include "battle/Battle_deck.h"
#include "core/v.h"
#include "engine/Scene.h"

namespace qm {

void Battle_cancelArea_sensor::Update() {
    // Without a lifted card the panels stay as other code set them.
    if (!Battle::isFloating) return;
    engine::GameObject* ingame = v::trIngame();
    engine::GameObject* layer = ingame ? engine::Get(*ingame, "layout/grabbedItem") : nullptr;
    if (!layer) return;
    if (layer->childCount() == 0)
        Battle_deck::Hide_cancelArea();
    else
        Battle_deck::Show_cancelArea();
}

}  // namespace qm

#pragma once

#include "engine/GameObject.h"

namespace engine::ui {
class Image;
}

// What every floating bar of the battle shares (the hit-point and cooldown bars of enemies,
// units and the life tower): its fill image and the rule for when it shows.
namespace qm::Progress_bar {

// The image on the child "bar" of `bar` (looked up with Get, so a missing child is logged);
// null without one.
engine::ui::Image* Fill_of(engine::GameObject& bar);

// Hides `shown` at 1 or more. Below 1, with the player's progress-bar setting on, shows it with
// `fill` at that amount; with the setting off nothing changes. Nothing without `shown`.
void Show(engine::GameObject* shown, engine::ui::Image* fill, float amount);

}  // namespace qm::Progress_bar

#pragma once

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// The account panel of the lobby display: the nickname and the account level on the HUD's
// account button and the experience bar under it. Level and experience are player data
// (userData::level_id, userData::exp); this module only shows them. Its objects are found on
// its first use (and again after a scene rebuild replaced them).
namespace qm::Lobby_account {

// The labels "t_nickname" and "t_level" of "canvas/ui_new/window/hud/top/btn_account", and
// the filled image "window/hud/top/exp/bar" under the interface root; null when missing.
engine::ui::Text* t_nickname();
engine::ui::Text* t_level();
engine::ui::Image* exp_bar();

// The experience that leaves the current level: level id × 10 + 10.
int exp_max();

// Writes the nickname, "Lv." and the shown level (level id + 1), and fills the bar to
// experience / exp_max, at once.
void SetUI();

// Adds experience: every full exp_max moves one level up (exp_max grows with each), a call
// that gains at least one level grants one energy stone (not awaited), then the panel is
// redrawn and the player statistics saved (not awaited).
void Increase_exp(int exp);

}  // namespace qm::Lobby_account

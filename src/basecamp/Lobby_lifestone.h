#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The life-stone window "window/lifestone", one of the lobby's main windows: the "tower" tab
// (life towers and their magic-stone slots, Lobby_lifestone_tower) and the "enhance" tab
// (research, Lobby_lifestone_enhance). A static module: its set-up runs on first use, finds
// the panels, wires the tab buttons and hides the window. The open tab is kept between
// openings.
namespace qm::Lobby_lifestone {

inline std::string selected_tap_name = "tower";
inline const engine::StartValues startValues{selected_tap_name};

// The window and its two tab panels (null when the layout lacks them).
engine::GameObject* tr();
engine::GameObject* trLayout_enhance();
engine::GameObject* trLayout_tower();

// Opens the window on the last tab, showing the life tower used in battle.
void Show();
// Hides the window and both tab panels, at once.
void Hide();
bool isShow();
void Press_tap_enhance();
void Press_tap_tower();

// Redraws titles, tab highlights, the open tab and the energy-stone balance.
void SetUI();
void SetUI_tapBtns();
void SetUI_content();
// Writes the "stone_energy" balance once it is read (nothing when it cannot be read).
engine::Task<void> SetUI_resources();

}  // namespace qm::Lobby_lifestone

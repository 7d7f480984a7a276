#pragma once

#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"

// The base-camp window "window/base": a tab bar (units, parts, artifacts; the totem tab is
// refused), a title and the window-level buttons dismantle all, merge all and sorting, which
// the selected tab's redraw shows or hides. A static module: its set-up runs on first use,
// finds the tab panels, wires the buttons and hides the window; the selected tab is kept for
// the run.
namespace qm::Lobby_basecamp {

inline std::string selected_tap_name = "unit";
inline const engine::StartValues startValues{selected_tap_name};
inline constexpr int fusion_source_count = 7;  // parts of one grade merged into one

// The window (null when the layout lacks it) and a tab's panel by name.
engine::GameObject* tr();
engine::GameObject* trTaps(const std::string& name);

void Show();
void Hide();
bool isShow();
void Press_tap(const std::string& name);
// Selects a tab and redraws it; "totem" is refused with a toast and changes nothing.
void Show_tap(const std::string& name);
void Press_dismantleAll();
void Press_mergeAll();
void Press_sorting();

}  // namespace qm::Lobby_basecamp

#pragma once

// The black fade over the whole screen: shown, faded out by its "fade_full" look and hidden
// again 3 s of real time later. Its panel is "black" under "instanceUI_top".
namespace qm::Black {

void Show();
// Moves the panel under "window/hud/instanceUI" of the interface root, then Show.
void Show_ingame();
void Hide();

}  // namespace qm::Black

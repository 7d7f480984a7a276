#pragma once

#include "engine/GameObject.h"

namespace qm {
class Setting_ui;
}

// The settings window: one panel of the interface, a static module that lives for the whole
// process. It is set up on its first use (the panel and its content found, the drawing
// component attached, the battle camera fitted to the safe area); the start of play prepares
// and hides it, the splash fits the canvas to the screen through it.
namespace qm::Setting {

// The panel "window/dialog_setting" under the interface root; null when the layout lacks it.
engine::GameObject* tr();
// The panel's scrolled content "layout/scrollview/viewport/content".
engine::GameObject* trContent();
// The drawing component on the panel.
Setting_ui* ui();

// In-game start step, once, after the player data is loaded: the screen sleep time-out from
// the never-sleep switch (never while it is on, the system's setting while off), the drawing
// component's parts, the panel hidden, the current language marked, and the label "server"
// of the interface root shown exactly on builds whose flag isLive is off. At once.
void Pre();
// True while the panel's own object is active.
bool isShow();
// Splash step: sets the width-or-height match of the canvas scaler of "canvas" to Match of
// the screen's size; applies from the next canvas update.
void SetUI_resolution();
// The canvas match for a screen of that size in pixels: min(1, r × (−1/3) + 1.7) with r the
// height divided by the width, in single precision; no lower bound.
float Match(int width, int height);

}  // namespace qm::Setting

#pragma once

#include <string>

#include "engine/Statics.h"

// The one-line toast for refused or confirmed player actions, on the panel "toast" under
// the interface root. "positive" tints it green, "negative" red, any other type keeps the
// tint of the previous toast. A new toast replaces the one on screen; a toast goes away when
// tapped, when every toast is cleared (states::OnClearToast) or once its "show" look and the
// fade after it have played (real time, so also while the game is paused).
namespace qm::Toast {

inline bool isShow = false;
inline bool isInitialized = false;
inline const engine::StartValues startValues{isShow, isInitialized};

// Shows the text (in the language font) with the given style and plays the "toast" sound.
void Show(const std::string& text, const std::string& type);
// Empties and hides the toast at once.
void Hide();
// Hides the toast when one is shown.
void OnClearToast();
// Binds the panel, wires its tap and the clear event, and hides it; Show calls it first.
void Init();

}  // namespace qm::Toast

#pragma once

#include "engine/GameObject.h"

// The account window "window/account": a plain lobby panel with show and hide, hidden on the
// first use of the module. The lobby's bottom menus hide it with every switch.
namespace qm::Account {

inline bool isShow = false;
inline bool isNew = false;

// The panel under the interface root; null when the layout lacks it.
engine::GameObject* tr();
// Nothing to prepare; kept for the start-up order of the lobby windows.
void Pre();
// Moves the panel to the origin and shows it, sets isShow and clears isNew, at once.
void Show();
// Moves the panel off screen, inactive, and clears isShow, at once.
void Hide();

}  // namespace qm::Account

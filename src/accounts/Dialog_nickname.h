#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The nickname window: shows the account's nickname and lets the player change it, at most
// five times on this device (the count lives in the device settings record). The change
// button opens the input box (Inputbox), which tests the typed name and hands it to Commit.
// The window uses its own waiting mark during a commit, so the rest of the interface stays
// usable. A static module: its panel parts are found and its buttons wired on first use.
namespace qm::Dialog_nickname {

// Changes a device may make.
inline constexpr int kChangeLimit = 5;

// True while a change is being committed; the close buttons are ignored meanwhile.
inline bool isCommit = false;
inline const engine::StartValues startValues{isCommit};

// The panel "window/dialog_nickname" under the interface root and its parts (null without).
engine::GameObject* tr();
engine::GameObject* trInputbox();

// Opens the window with the input box closed and the current nickname shown (at once).
void Show();
// Hides the panel (at once); a commit that runs goes on and refreshes the hidden window.
void Hide();
// The close buttons: Hide, unless a commit runs.
void Press_close();
// The change button: below the limit, hides the nickname and the button and opens the input
// box for typing.
void Press_change_nickname();
// Draws the nickname, the change button (shown below the limit) and the description with
// the limit and the changes left.
void SetUI();
// Renames the account; a name the backend took counts as one of the changes and advances the
// nickname quests, a refused one changes nothing. Then the lobby's account panel and the
// window are refreshed. Ends when all that is done.
engine::Task<void> Commit(std::string new_nickname);

}  // namespace qm::Dialog_nickname

#pragma once

#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/Task.h"

// The postbox: the mail the operators put into the player's backend inbox, a badge on the
// lobby's mail button that tells whether any is waiting, and the window that lists the mails
// and claims what they carry. A static module, set up on its first use: the panel found, the
// row template moved aside, the close buttons wired.
namespace qm::Postbox {

// The window is open.
inline bool isShow = false;
// The inbox held at least one mail at the last count.
inline bool isNew = false;
// The reward records ({"item_type", "item_id", "amount"}) of the mail being claimed; empty
// while no claim is pending.
inline std::vector<Dict> rewards;
// The item key of the mail being claimed.
inline std::string target_itemKey;

// The window "window/dialog_post" under the interface root, its "layout", and the list
// parent "scrollview/viewport/content" under the layout.
engine::GameObject* tr();
engine::GameObject* trLayout();
engine::GameObject* trContent();

// Refreshes the new-mail badge "window/hud/top/btn_post/new": asks the backend for the mail
// count (0 when the request fails) and shows the badge exactly when it is above 0. Callers
// may drop the step; it ends when the answer has arrived.
engine::Task<void> Check_new();
// Closes the window and refreshes the badge (started, not awaited).
void Hide();
// The close buttons: the click sound, then Hide.
void Press_close();

}  // namespace qm::Postbox

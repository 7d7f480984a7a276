#pragma once

#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

namespace qm {
class Postbox_item;
}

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
inline const engine::StartValues startValues{isShow, isNew, rewards, target_itemKey};

// The window "window/dialog_post" under the interface root, its "layout", and the list
// parent "scrollview/viewport/content" under the layout.
engine::GameObject* tr();
engine::GameObject* trLayout();
engine::GameObject* trContent();

// Opens the window: drops a pending claim, starts rebuilding the list (not awaited) and pays
// what an earlier claim still owes. At once.
void Show();
// Rebuilds the list from the backend: the rows destroyed, the count asked for ("layout/t_empty"
// shown when it is 0), then one row per mail of the list, in its order. Ends with the answers.
engine::Task<void> SetUI();
// Starts a claim: keeps the records and the item key, then has the reward router pay
// "AD_POSTBOX", which finishes the claim (Get_rewards). `isAd` and `row` are not used.
void Consume(std::string itemKey, std::vector<Dict> records, bool isAd, Postbox_item* row);
// Finishes the pending claim: the backend consumes the mail, and only then are its resources
// granted; a refused consume grants nothing. A grant the backend did not store is kept on the
// device and paid when the window next opens or the badge is next refreshed. Then the list
// is rebuilt. Nothing without a pending claim. Answers whether the claim was paid now.
// Every payment of a mail carries the mail's own request id, so a retry after a lost answer
// pays nothing twice.
engine::Task<bool> Get_rewards();
// Grants what earlier claims of this account still owe (consumed mails whose grant was not
// stored), each once; nothing while another payment of the same mail runs.
engine::Task<void> Pay_unpaid();

// Refreshes the new-mail badge "window/hud/top/btn_post/new": asks the backend for the mail
// count (0 when the request fails) and shows the badge exactly when it is above 0; it also
// starts Pay_unpaid. Callers may drop the step; it ends when the answer has arrived.
engine::Task<void> Check_new();
// Closes the window and refreshes the badge (started, not awaited); at once.
void Hide();
// The close buttons: the click sound, then Hide.
void Press_close();

}  // namespace qm::Postbox

#pragma once

#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The window that ends a cleared or lost battle (and a one-stage sweep of the stage map): it
// decides the rewards of the outcome and map type, records first-clear progress, posts the
// stage leaderboard, starts challenge cool-downs, writes the game log, feeds the quest hooks
// and lists the rewards. The rewards are granted when the player closes it, one resource
// request per listed record, in list order; then the lobby HUD and the stage map return.
//
// The listed rewards are kept on the device as owed (per account), each under a request id of
// its own, before any progress of the opening is saved, and leave that record only once the
// backend took them; what is still owed (the application ended with the window open, or a
// grant was refused or its answer lost) is paid by Pay_owed, which every opening starts,
// under the same request id, so the backend applies each grant once. The panel
// "window/dialog_result" is bound on first use. Main thread only.
namespace qm::Dialog_result {

// The rewards shown and granted on close, in the order they were added: resource records
// {"item_type": "resource", "item_id", "amount"}. Emptied when the window opens.
inline std::vector<Dict> rewards;
inline const engine::StartValues startValues{rewards};

// Opens the window for type "clear" or "defeat" with the whole game seconds of the battle,
// and completes once the list is drawn and the waiting overlay is down.
engine::Task<void> Show(std::string type, int record_sec);
// The close button: grants every listed record, then hides the window and brings back the
// lobby HUD and the stage map. A press while a close runs is ignored.
engine::Task<void> Press_close();
// The set-up of a clear: title, progress, leaderboard, stamps, game log, quests, rewards.
engine::Task<void> Set_clear(int record_sec);
// The set-up of a defeat: title, the infinite map's record block and consolation, game log.
engine::Task<void> Set_defeat(int record_new);
// Grants the listed records in order, one Resource::Increase each under the record's request
// id, then redraws the list.
engine::Task<void> Set_rewards();
// The powder reward of a battle of `record_sec` seconds: one powder kind drawn, at least 1.
Dict Make_rewardPowder(int record_sec);
// Draws the list: the reward tiles, or the no-reward text.
void SetUI_rewards();
// Destroys the tiles, hides the window and shows the lobby HUD and the stage map, at once.
void Hide();

// Pays what earlier openings still owe the signed-in account, once: one Resource::Increase
// per owed grant under its request id, sent once no opening or close of the window is
// running; each grant the backend took leaves the owed record. Does nothing while another
// payment of it runs.
engine::Task<void> Pay_owed();
// The owed amounts of the signed-in account, resource id -> amount (empty when none).
IntDict Owed();

// The panel (null without it).
engine::GameObject* tr();

}  // namespace qm::Dialog_result

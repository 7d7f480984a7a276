#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "economy/Resource.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// Every payout of the game but the result dialog's goes through here. Reward codes (short
// texts from the sheets and callers, such as "gem_200" or "unit_rare") become reward records,
// which Get grants at once: countable resources in one backend charge, parts and magic stones
// into the owned items, units, life towers and artifacts into the pending items; it saves
// what changed and opens the reward window, which shows the grant tile by tile.
//
// A reward record is a Dict in one of two forms, its keys in this order:
//   resource: "item_type" = "resource", "item_id" (int, a resource sheet id), "amount" (int)
//   item:     "item_type" = the category, "unique_id" (int), "stats" (the item's stat record)
//
// The window is the panel "window/dialog_reward" under the interface root, bound on first
// use; its tile sequence runs in the component Rewards_ui on the service host. Main thread
// only.
namespace qm::Rewards {

// Records granted and not yet shown by the window, oldest first.
inline std::deque<Dict> que_forUI;
// The tiles the window has made since it was last closed.
inline std::vector<engine::Ref<engine::GameObject>> pool_items;
inline const engine::StartValues startValues{que_forUI, pool_items};

// One record per recognised code, in the codes' order; random draws happen per code, so two
// equal codes give two independent rewards. An unrecognised code gives nothing (a "unit"
// code with an unknown grade word, or an item whose unique id cannot be had, with a log line).
std::vector<Dict> Make_rewards(const std::vector<std::string>& codes);

// An item record of a unit or life tower ("unit" or "lifetower"); a negative id or grade is
// drawn (the grade from "box_unit"). Nothing, with a log line, when no unique id is free.
std::optional<Dict> GetReward_tower(int tower_id, int grade_id, std::string towerType);
// A part record; gradeType "general" or "sweep" draws a negative grade from "box_part",
// "special" from "box_part_special".
std::optional<Dict> GetReward_part(int part_id, int grade_id, std::string gradeType);
// A magic-stone record; grades from "box_magicstone" or "box_magicstone_special".
std::optional<Dict> GetReward_magicstone(int stone_id, int grade_id, std::string gradeType);
// An artifact record; a negative grade is drawn from "default".
std::optional<Dict> GetReward_artifact(int artifact_id, int grade_id);
// One stage-clear box (amount 1) drawn from the list the type selects ("clear_" + map type).
Dict GetReward_box(const std::string& type);
// Gems: 50 to 99 for "sweep", 50 to 199 otherwise.
Dict GetReward_gem(const std::string& type);

// The answer of a grant: which records of the list were stored, in the list's order.
struct Grant {
    Resource::Taken taken = Resource::Taken::All;
    std::vector<bool> stored;

    bool all() const { return taken == Resource::Taken::All; }
    bool none() const { return taken == Resource::Taken::None; }
};

// Grants the records (above) under `requestId` (a fresh one when empty): the resources in one
// backend charge first, then, unless the backend refused it, the items into their stores,
// which are saved. A record that can never be granted (Grantable) is left out and logged. Only
// what was stored goes to the window's queue, and the window opens when something was stored;
// an empty list stores nothing and still opens the window, empty.
engine::Task<Grant> Get(std::vector<Dict> receivedRewards, std::string requestId = "");

// Gives up records that will not be granted: the unique ids of their items are free again.
void Drop(const std::vector<Dict>& records);

// A record's "item_type", or "" when it has none (such a record is never granted).
std::string TypeOf(const Dict& record);
// Whether a record can be granted at all: an item of a stored category, or a resource whose key
// has a currency code and whose amount is above 0. Callers that pay before they grant leave the
// others out before anything is spent.
bool Grantable(const Dict& record);

// Hides the waiting overlay and shows the panel, at once.
void Show();
// Hides the panel, at once.
void Hide();
// The close buttons: stops the tile sequence, drops the queue and the tiles, hides the panel.
void Press_close();

// The panel and its list content, where tiles go (null without the panel).
engine::GameObject* tr();
engine::GameObject* trContent();
// A new inactive tile under the content, at local scale 1 (null without the panel).
engine::GameObject* NewTile();

}  // namespace qm::Rewards

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"
#include "playerdata/userData.h"

// The take-item dialog "window/dialog_takeItem": a pending unit, life tower or artifact beside
// the owned item of the same id, their stats and grade bonuses compared, and three actions:
// take it (when none of that id is owned), replace the owned one by it (the owned one is
// dismantled; a unit's part slots pass to the newcomer), or dismantle it. Legend and better
// items ask before they are lost. Opened from the pending cards of the inventory and the base
// camp.
namespace qm::Dialog_takeItem {

inline std::string selected_category;
inline int selected_unique_id = -1;
inline const engine::StartValues startValues{selected_category, selected_unique_id};

engine::GameObject* tr();
void Show(const std::string& category, int unique_id);
// Hides the dialog and redraws the base-camp tab that shows.
void Hide();
bool isShow();
void Press_close();
engine::Task<void> Press_get();
void Press_replace();
void Press_dismantle();
engine::Task<void> Process_replace();
engine::Task<void> Process_dismantle();

void NewItem();
void SetUI_ownedUnitItem(int item_id);
void SetUI_acquiredUnitItem(const userData::ItemStats& item_stats, bool isOwned);
void SetUI_btns();
void SetUI_compareStat(const std::string& key, const std::string& item_type, int item_id,
                       const userData::ItemStats& item_stats);
void SetUI();

}  // namespace qm::Dialog_takeItem

// The dismantle steps of pending and owned items, also used by the dismantle-all dialog. An
// item goes only once every stone of its refund was stored: a refund the backend refuses
// dismantles nothing and opens no reward window, and an item whose refund can never be
// granted is not dismantled. One dismantle runs at a time; a call meanwhile does nothing and
// answers false. Each answers whether every item asked was dismantled.
namespace qm::Dialog_takeItem_dismantle {

engine::Task<bool> Set_dismantle_acquired(std::string selected_category, int selected_unique_id);
engine::Task<bool> Set_dismantle_owned(std::string selected_category, int selected_item_id,
                                       int selected_unique_id, userData::ItemStats new_item_stats);
engine::Task<bool> Set_dismantle_tempItems(std::string selected_category, std::vector<int> unique_ids);
// The same for pending items of several kinds (category, unique id) with one combined refund.
engine::Task<bool> Set_dismantle_tempItems(std::vector<std::pair<std::string, int>> items);

}  // namespace qm::Dialog_takeItem_dismantle

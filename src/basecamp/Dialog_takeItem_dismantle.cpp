// Dismantling pending and owned items into level and grade stones. The refund is granted
// first; an item changes only once the backend took every stone of its refund, so a refused
// or partial refund loses nothing. A refund that could never be granted (no stones, or stones
// without a currency code) is not sent, and its item stays. One refund runs at a time: a
// press while one is paid dismantles nothing.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "basecamp/Dialog_takeItem.h"
#include "core/Payout.h"
#include "core/Waiting.h"
#include "core/tool.h"
#include "economy/RandomSystem.h"
#include "economy/Rewards.h"
#include "playerdata/userData_items.h"

namespace qm::Dialog_takeItem_dismantle {
namespace {

constexpr const char* kPayout = "dismantle";

int GradeOf(const userData::ItemStats* stats) {
    if (!stats) return -1;
    auto it = stats->find("grade_id");
    return it == stats->end() ? -1 : it->second.AsInt();
}

// Whether every record of a refund can be granted; logs the item otherwise.
bool Refundable(const std::vector<Dict>& refund, const std::string& category, int uniqueId) {
    for (const Dict& record : refund)
        if (!Rewards::Grantable(record)) {
            tool::show_error("DISMANTLE : THE REFUND OF " + category + " " + std::to_string(uniqueId) +
                             " CAN NEVER BE GRANTED; IT IS NOT DISMANTLED");
            return false;
        }
    return true;
}

// Grants a refund when it is `grantable`; answers whether every record of it was stored, and
// hides the overlay when not. The reward window shows only what was stored.
engine::Task<bool> Refund(std::vector<Dict> refund, bool grantable) {
    bool stored = false;
    if (grantable) {
        auto grant = Rewards::Get(std::move(refund));
        const Rewards::Grant granted = co_await std::move(grant);
        if (!granted.all() && !granted.none())
            tool::show_error("DISMANTLE : ONLY PART OF THE REFUND WAS STORED; NOTHING IS DISMANTLED");
        stored = granted.all();
    }
    if (!stored) Waiting::Hide();
    co_return stored;
}

// Saves the owned and the pending items, then hides the overlay.
engine::Task<void> SaveBoth() {
    auto items = userData::Save_myItems();
    co_await std::move(items);
    auto temp = userData::Save_myItems_temp();
    co_await std::move(temp);
    Waiting::Hide();
}

}  // namespace

engine::Task<bool> Set_dismantle_acquired(std::string selected_category, int selected_unique_id) {
    Payout::Running running = Payout::Start(kPayout);
    if (!running) co_return false;
    Waiting::Show_trans();
    const int grade = GradeOf(userData::Get_itemStats_myTempItem(selected_category, selected_unique_id));
    std::vector<Dict> refund = {RandomSystem::Get_stone_byGrade(grade)};
    const bool grantable = Refundable(refund, selected_category, selected_unique_id);
    auto grant = Refund(std::move(refund), grantable);
    if (!co_await std::move(grant)) co_return false;
    userData::Remove_myTempItem_inCategory(selected_unique_id, selected_category);
    auto save = SaveBoth();
    co_await std::move(save);
    co_return true;
}

engine::Task<bool> Set_dismantle_owned(std::string selected_category, int selected_item_id,
                                       int selected_unique_id, userData::ItemStats new_item_stats) {
    Payout::Running running = Payout::Start(kPayout);
    if (!running) co_return false;
    Waiting::Show_trans();
    const int grade = userData::Get_gradeId(selected_category, selected_item_id);
    const int level = userData::Get_levelId(selected_category, selected_item_id);
    std::vector<Dict> refund = {RandomSystem::Get_stone_byGrade(grade)};
    if (level > 0)
        for (Dict& record : Rewards::Make_rewards({"level_id_" + std::to_string(level)}))
            refund.push_back(std::move(record));
    const bool grantable = Refundable(refund, selected_category, selected_item_id);
    auto grant = Refund(std::move(refund), grantable);
    if (!co_await std::move(grant)) co_return false;
    // The newcomer takes the owned item's id, so it keeps its place in every deck.
    userData::data_myItems[selected_category].erase(selected_item_id);
    userData::Add_myItem(selected_category, selected_item_id, new_item_stats);
    userData::Remove_myTempItem_inCategory(selected_unique_id, selected_category);
    auto save = SaveBoth();
    co_await std::move(save);
    co_return true;
}

engine::Task<bool> Set_dismantle_tempItems(std::string selected_category, std::vector<int> unique_ids) {
    std::vector<std::pair<std::string, int>> items;
    for (int uniqueId : unique_ids) items.emplace_back(selected_category, uniqueId);
    return Set_dismantle_tempItems(std::move(items));
}

engine::Task<bool> Set_dismantle_tempItems(std::vector<std::pair<std::string, int>> items) {
    Payout::Running running = Payout::Start(kPayout);
    if (!running) co_return false;
    Waiting::Show_trans();
    // An item whose own refund can never be granted stays pending and adds nothing.
    std::vector<std::pair<std::string, int>> taken;
    std::vector<std::pair<int, int>> totals;  // resource id, amount; in order of first appearance
    for (const auto& [category, uniqueId] : items) {
        const Dict record =
            RandomSystem::Get_stone_byGrade(GradeOf(userData::Get_itemStats_myTempItem(category, uniqueId)));
        if (!Refundable({record}, category, uniqueId)) continue;
        taken.emplace_back(category, uniqueId);
        const int resourceId = record.at("item_id").AsInt();
        const int amount = record.at("amount").AsInt();
        auto it = std::find_if(totals.begin(), totals.end(), [&](auto& t) { return t.first == resourceId; });
        if (it == totals.end())
            totals.emplace_back(resourceId, amount);
        else
            it->second += amount;
    }
    std::vector<Dict> refund;
    for (const auto& [resourceId, amount] : totals) {
        Dict record;
        record["item_type"] = Value(std::string("resource"));
        record["item_id"] = Value(resourceId);
        record["amount"] = Value(amount);
        refund.push_back(std::move(record));
    }
    // One combined grant: all of it is stored or none, so every item goes or every item stays.
    const bool grantable = !refund.empty();
    auto grant = Refund(std::move(refund), grantable);
    if (!co_await std::move(grant)) co_return false;
    for (const auto& [category, uniqueId] : taken) userData::Remove_myTempItem_inCategory(uniqueId, category);
    auto save = SaveBoth();
    co_await std::move(save);
    co_return taken.size() == items.size();
}

}  // namespace qm::Dialog_takeItem_dismantle

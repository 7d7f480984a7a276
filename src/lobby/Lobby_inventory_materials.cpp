/*
 * Draws the material cards and fuses materials into their results. Fusion-all works material by
 * material, spending each one before its result joins the list, then grants all results together
 * and returns the materials of those not stored. The spent amounts and the results are kept in the
 * same order, which is how a refused result finds its material. A redraw of cards and counters
 * follows.
 */
#include "lobby/Lobby_inventory_materials.h"

#include <optional>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/tool.h"
#include "economy/Resource.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "lobby/Lobby_inventory.h"
#include "lobby/Shop_ui.h"
#include "sheets/json_resource.h"

namespace qm::Lobby_inventory_materials {
namespace {

engine::Ref<engine::GameObject> wiredPanel;
const engine::StartValues startValues{wiredPanel};

// The material panel, its buttons wired the first time it is found.
engine::GameObject* Panel() {
    engine::GameObject* p = Lobby_inventory::trTaps("material");
    // Handlers are attached once per panel object: the same panel returns at once, and a different
    // one is wired anew.
    if (!p || wiredPanel.Get() == p) return p;
    wiredPanel = p;
    if (engine::GameObject* content = engine::Get(*p, "chips/viewport/content"))
        for (engine::GameObject* child : content->Children())
            Shop_ui::OnClick(child, [key = child->name()] { Press_item(key); });
    if (engine::GameObject* stones = engine::Get(*p, "stones"))
        for (engine::GameObject* child : stones->Children())
            if (child->name() != "blank") Shop_ui::OnClick(child, [key = child->name()] { Press_item(key); });
    return p;
}

}  // namespace

engine::Task<void> SetUI() {
    Waiting::Show_trans();
    engine::Task<void> cards = SetUI_powders();
    co_await std::move(cards);
    engine::Task<void> lobby = Resource::SetUI_all();
    co_await std::move(lobby);
    // The window's counters are started without waiting, so the overlay may be lifted before they
    // are written.
    Lobby_inventory::SetUI_resources().Detach();
    Waiting::Hide();
}

engine::Task<void> RefreshUI_items() {
    engine::Task<void> ui = SetUI();
    co_await std::move(ui);
}

engine::Task<void> SetUI_powders() {
    engine::GameObject* p = Panel();
    engine::GameObject* content = p ? engine::Get(*p, "chips/viewport/content") : nullptr;
    if (!content) co_return;
    // References are taken first because cards can disappear while a balance is read; each is
    // tested before the read and again after it.
    std::vector<engine::Ref<engine::GameObject>> cards;
    for (engine::GameObject* child : content->Children()) cards.emplace_back(child);
    for (auto& card : cards) {
        if (!card) continue;
        const int id = json_resource::id(card->name());
        const int price = json_resource::fusion_price(id);
        engine::Task<std::optional<int>> read = Resource::getValue(card->name());
        std::optional<int> balance = co_await std::move(read);
        if (!card || !balance) continue;  // gone, or the read logged why
        const std::string count = tool::StrN(*balance);
        // A balance equal to the price already counts as enough. With a price of 10, a balance of
        // 10 is green and 9 is red.
        Shop_ui::SetLabel(
            Shop_ui::Opt(card.Get(), "t_count"),
            (*balance >= price ? tool::Set_green(count) : tool::Set_red(count)) + " / " + tool::StrN(price));
        Shop_ui::SetLabel(Shop_ui::Opt(card.Get(), "t_name"), json_resource::name(id));
    }
}

engine::Task<void> MergeAll() {
    std::vector<Dict> rewards;
    tsl::ordered_map<std::string, int> spent;
    for (int id : json_resource::material_ids) {
        if (!json_resource::isAbleToFusion(id)) continue;
        const std::string key = json_resource::key(id);
        const int price = json_resource::fusion_price(id);
        engine::Task<std::optional<int>> read = Resource::getValue(key);
        std::optional<int> balance = co_await std::move(read);
        // A price below 1 is ruled out here, which also keeps the division below from dividing by
        // zero. A failed read or a balance under one price skips only this material.
        if (!balance || price < 1 || *balance < price) continue;
        tool::tshow(":::::::::::::::::::::::::::::::::: material id : " + std::to_string(id));
        // Integer division drops the remainder: a balance of 25 at a price of 10 gives 2 fusions,
        // spends 20 and leaves 5.
        const int fusions = *balance / price;
        Dict record;
        record["item_type"] = std::string("resource");
        record["item_id"] = json_resource::id(json_resource::fusion_result(id));
        record["amount"] = fusions;
        // A result that can never be granted is not paid for.
        if (!Rewards::Grantable(record)) {
            tool::tshow("FUSION : " + key + " LEFT OUT : ITS RESULT CAN NEVER BE GRANTED");
            continue;
        }
        engine::Task<Resource::Change> spend = Resource::Decrease(key, price * fusions);
        // A spend the backend did not take fuses nothing.
        const Resource::Change taken = co_await std::move(spend);
        if (!taken.all()) continue;
        // The amount and its record are added together, and only after the spend was taken, so the
        // entries of spent and rewards correspond one to one.
        spent[key] = price * fusions;
        rewards.push_back(std::move(record));
    }
    // An empty list means no spend was taken, so there is nothing to give back or redraw.
    if (rewards.empty()) {
        Toast::Show("Not enough materials for fusion", "negative");
        co_return;
    }
    engine::Task<Rewards::Grant> grant = Rewards::Get(rewards);
    const Rewards::Grant granted = co_await std::move(grant);
    // The materials of every result that was not stored go back.
    tsl::ordered_map<std::string, int> back;
    size_t i = 0;
    // The ordered map is walked in insertion order, matching the order of the rewards and so of
    // the stored flags. The index must advance for stored results too, or later materials would be
    // judged by the wrong flag. If the second of two results is refused, only the second
    // material's full amount returns.
    for (const auto& [key, amount] : spent)
        if (!granted.stored[i++]) back[key] = amount;
    if (!back.empty()) {
        engine::LogInfo("inventory: fusion results were refused; their materials are given back");
        engine::Task<Resource::Change> giveBack = Resource::IncreaseAll(back);
        const Resource::Change given = co_await std::move(giveBack);
        if (!given.all()) tool::show_error("INVENTORY : THE FUSED MATERIALS COULD NOT BE GIVEN BACK");
    }
    // The redraw comes after any return of materials, so the cards read the final balances.
    SetUI().Detach();
}

void Press_item(const std::string& key) {
    Lobby_inventory::Press_item(key);
}

void Init() {}

}  // namespace qm::Lobby_inventory_materials

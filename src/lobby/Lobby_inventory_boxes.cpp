/*
 * Draws, pays for and grants the contents of inventory boxes, and keeps the box cards in step with
 * the balances. Both the single opening and open-all go through the same order: read the balance,
 * draw the records, check them, spend, grant, give back what was not stored, redraw. The records
 * drawn before the spend are the very ones handed to the grant, so what was checked is what the
 * player receives. Open-all keeps a box key beside each record to know which boxes to return.
 */
#include "lobby/Lobby_inventory_boxes.h"

#include <optional>
#include <utility>

#include <tsl/ordered_map.h>

#include "accounts/anal.h"
#include "basecamp/Hooks.h"
#include "core/Payout.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/render/SpriteCatalogue.h"
#include "lobby/Dialog_infoBox.h"
#include "lobby/Lobby_inventory_boxes_item.h"
#include "lobby/Shop_ui.h"
#include "playerdata/Sound.h"
#include "sheets/json.h"
#include "sheets/json_resource.h"

namespace qm::Lobby_inventory_boxes {
namespace {

// The one reward code a box of each kind holds.
const tsl::ordered_map<std::string, std::string>& BoxCodes() {
    static const tsl::ordered_map<std::string, std::string> table = {
        {"box_unit", "unit"},
        {"box_magicstone", "magicstone"},
        {"box_magicstone_special", "magicstone_special"},
        {"box_lifetower", "lifetower"},
        {"box_part_special", "part_special"},
        {"box_artifact", "artifact"},
        {"box_gem", "gem_random_s"},
        {"box_totem", "totem"},
        {"box_part", "part"},
        {"box_powder", "powder"},
    };
    return table;
}

// Single openings and open-all spend the same balances: one runs at a time.
constexpr const char* kPayout = "inventory_boxes";

// Whether the drawn contents of a kind can be granted at all (an empty draw cannot); logs the
// kind otherwise.
bool AllGrantable(const std::string& box_key, const std::vector<Dict>& rewards) {
    // Starting from the emptiness test makes an empty draw fail even though the loop has nothing
    // to check. One record that cannot be granted fails the whole list.
    bool all = !rewards.empty();
    for (const Dict& record : rewards) all = all && Rewards::Grantable(record);
    if (!all) tool::tshow("OPEN BOX : " + box_key + " LEFT OUT : ITS CONTENTS CAN NEVER BE GRANTED");
    return all;
}

engine::GameObject* Layout() {
    engine::GameObject* root = v::trUI_new();
    return root ? engine::Get(*root, "window/inventory/layout/layout_box") : nullptr;
}

}  // namespace

engine::GameObject* trLayout() {
    static engine::Ref<engine::GameObject> layout;
    static const engine::StartValues localStartValues{layout};
    // The panel is looked up again while the reference is empty, so a call made before the window
    // exists does not fix a null for later calls.
    if (!layout) layout = Layout();
    return layout.Get();
}

engine::GameObject* trContent() {
    return ui_path::At(trLayout(), "content");
}

void Build_cards(const engine::GameObject& cardTemplate) {
    engine::GameObject* content = trContent();
    if (!content) return;
    for (int id : json_resource::box_ids) {
        // The key becomes the card's name and also selects its icon, while the id goes to the
        // component, which derives the same key from it for balance reads.
        const std::string key = json_resource::key(id);
        engine::GameObject& card = engine::Instantiate(cardTemplate, content);
        card.SetName(key);
        card.SetLocalScale(v::one);
        card.SetLocalPosition(v::zero);
        card.SetActive(true);
        card.AddComponent<Lobby_inventory_boxes_item>().Init(id);
        const std::string sprite = "new/icon/resource/" + key;
        // Without a sprite for the key the card keeps the icon it was cloned with, and only a log
        // line tells of it.
        if (engine::render::Sprites::Exists(sprite))
            Shop_ui::SetSprite(Shop_ui::Opt(&card, "icon"), sprite);
        else
            tool::tshow("NO ICON FOUND : " + key);
    }
}

std::vector<Dict> Get_rewardsInBox(const std::string& box_key) {
    auto it = BoxCodes().find(box_key);
    // An unknown key yields an empty list, which AllGrantable refuses, so neither opening spends a
    // box that has no entry in the table.
    if (it == BoxCodes().end()) {
        tool::tshow("OPEN BOX KEY : " + box_key);
        return {};
    }
    return Rewards::Make_rewards({it->second});
}

engine::Task<void> RefreshUI_items() {
    Waiting::Show_trans();
    // The cards are gathered as references before the first await, because a card may be destroyed
    // while a balance is being read. Walking the child list across the awaits would not survive
    // such a change.
    std::vector<engine::Ref<Lobby_inventory_boxes_item>> cards;
    if (engine::GameObject* content = trContent())
        for (engine::GameObject* child : content->Children())
            if (auto* card = child->GetComponent<Lobby_inventory_boxes_item>()) cards.emplace_back(card);
    for (auto& card : cards) {
        if (!card) continue;
        engine::Task<void> ui = card->SetUI();
        co_await std::move(ui);
    }
    Waiting::Hide();
}

engine::Task<void> Process_openBox(int selected_item_id) {
    // The handle is a local of the coroutine, so it lives across every await below and ends on
    // whichever return is taken. An empty handle means the opening was not admitted, and the press
    // is dropped before the overlay is shown.
    Payout::Running running = Payout::Start(kPayout);
    if (!running) co_return;
    Waiting::Show_trans();
    const std::string key = json_resource::key(selected_item_id);
    engine::Task<std::optional<int>> read = Resource::getValue(key);
    std::optional<int> balance = co_await std::move(read);
    // A missing balance is a failed read and is treated like owning none: nothing is drawn or
    // spent.
    if (!balance || *balance <= 0) {
        Waiting::Hide();
        co_return;
    }
    // Contents that can never be granted are found before the box is spent.
    std::vector<Dict> rewards = Get_rewardsInBox(key);
    if (!AllGrantable(key, rewards)) {
        // Each path that gives up after the draw hands the records to Rewards::Drop before
        // leaving.
        Rewards::Drop(rewards);
        Waiting::Hide();
        co_return;
    }
    // The box is spent before its contents are granted, so a failure between the two never
    // leaves both the box and its contents.
    engine::Task<Resource::Change> spend = Resource::Decrease(key, 1);
    const Resource::Change spent = co_await std::move(spend);
    if (!spent.all()) {
        engine::LogInfo("inventory: the backend did not take the box " + key + "; nothing opened");
        Rewards::Drop(rewards);
        Waiting::Hide();
        co_return;
    }
    anal::Check_sink("box", 1, "boxopen", selected_item_id);
    Sound::Playsfx("open_box");
    engine::Task<Rewards::Grant> grant = Rewards::Get(std::move(rewards));
    const Rewards::Grant granted = co_await std::move(grant);
    // A box draws a single record, so nothing stored means the whole box failed and exactly one is
    // returned. If that return fails as well, the player is shown an error.
    if (granted.none()) {
        engine::LogInfo("inventory: the contents of the box " + key + " were refused; the box is given back");
        engine::Task<Resource::Change> back = Resource::Increase(key, 1);
        const Resource::Change given = co_await std::move(back);
        if (!given.all()) tool::show_error("INVENTORY : THE BOX " + key + " COULD NOT BE GIVEN BACK");
    }
    basecamp_hooks::showTutorial(70);
    engine::Task<void> ui = RefreshUI_items();
    co_await std::move(ui);
    // The balance is read afresh because the spend, and perhaps a return, changed it. At zero the
    // information dialog closes, as it has nothing left to open; a failed read leaves it open.
    engine::Task<std::optional<int>> again = Resource::getValue(key);
    std::optional<int> left = co_await std::move(again);
    if (left && *left <= 0) {
        Waiting::Hide();
        Dialog_infoBox::Hide();
    }
}

engine::Task<void> Process_openBox_all() {
    Payout::Running running = Payout::Start(kPayout);
    if (!running) co_return;
    Waiting::Show_trans();
    // Each box is drawn on its own; a kind whose contents can never be granted is left out
    // before anything is spent, as its single card is.
    tsl::ordered_map<std::string, int> counts;
    // This list and boxOf grow together, so index i in both speaks of the same box. Two unit boxes
    // and one gem box give three records and the keys box_unit, box_unit, box_gem.
    std::vector<Dict> rewards;
    std::vector<std::string> boxOf;  // the box key of each record
    for (int id : json_resource::box_ids) {
        const std::string key = json_resource::key(id);
        engine::Task<std::optional<int>> read = Resource::getValue(key);
        std::optional<int> balance = co_await std::move(read);
        if (!balance || *balance < 1) continue;
        std::vector<Dict> kind;
        // The draw is repeated per box instead of multiplying one result, so five boxes of a kind
        // can hold five different contents.
        for (int i = 0; i < *balance; ++i)
            for (Dict& record : Get_rewardsInBox(key)) kind.push_back(std::move(record));
        // The check covers the whole kind: a single record that cannot be granted keeps all boxes
        // of that kind unopened, while the other kinds go on.
        if (!AllGrantable(key, kind)) {
            Rewards::Drop(kind);
            continue;
        }
        // A kind is counted only after passing the check, so counts holds just the kinds to be
        // spent, and an empty map means there is nothing to open.
        counts[key] = *balance;
        for (Dict& record : kind) {
            rewards.push_back(std::move(record));
            boxOf.push_back(key);
        }
    }
    if (counts.empty()) {
        Toast::Show(ui_path::Replace(json::strUI(265), "{name}", json::strUI(4023)), "negative");
        Waiting::Hide();
        co_return;
    }
    Sound::Playsfx("open_box");
    std::vector<std::string> keys;
    for (const auto& [key, count] : counts) keys.push_back(key);
    engine::Task<Resource::Change> spend = Resource::DecreaseAll(keys);
    // The contents are granted only for boxes the backend has taken.
    const Resource::Change spent = co_await std::move(spend);
    if (!spent.all()) {
        engine::LogInfo("inventory: the backend did not take the boxes; nothing opened");
        Rewards::Drop(rewards);
        Waiting::Hide();
        co_return;
    }
    for (const auto& [key, count] : counts) anal::Check_sink("box", count, "boxopen", json_resource::id(key));
    // The records are not moved away here, unlike in the single opening, because their number is
    // needed below to walk the results.
    engine::Task<Rewards::Grant> grant = Rewards::Get(rewards);
    const Rewards::Grant granted = co_await std::move(grant);
    // Every box whose contents were not stored comes back.
    tsl::ordered_map<std::string, int> back;
    // The stored flags follow the order of the records. With keys box_unit, box_unit, box_gem and
    // flags true, false, false, back becomes one box_unit and one box_gem.
    for (size_t i = 0; i < rewards.size(); ++i)
        if (!granted.stored[i]) ++back[boxOf[i]];
    if (!back.empty()) {
        engine::LogInfo("inventory: contents were refused; their boxes are given back");
        engine::Task<Resource::Change> giveBack = Resource::IncreaseAll(back);
        const Resource::Change given = co_await std::move(giveBack);
        if (!given.all()) tool::show_error("INVENTORY : THE REFUSED BOXES COULD NOT BE GIVEN BACK");
    }
    engine::Task<void> ui = RefreshUI_items();
    co_await std::move(ui);
    basecamp_hooks::showTutorial(70);
    uIds_temp.clear();
    Waiting::Hide();
}

}  // namespace qm::Lobby_inventory_boxes

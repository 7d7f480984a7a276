#include "lobby/Lobby_inventory_boxes.h"

#include <optional>
#include <utility>

#include <tsl/ordered_map.h>

#include "accounts/anal.h"
#include "battle/Tutorial.h"
#include "core/Sound.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/tool.h"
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
#include "lobby/Lobby_map_ui.h"
#include "lobby/Shop_ui.h"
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

engine::GameObject* Layout() {
    engine::GameObject* root = v::trUI_new();
    return root ? engine::Get(*root, "window/inventory/layout/layout_box") : nullptr;
}

}  // namespace

engine::GameObject* trLayout() {
    static engine::Ref<engine::GameObject> layout;
    static const engine::StartValues localStartValues{layout};
    if (!layout) layout = Layout();
    return layout.Get();
}

engine::GameObject* trContent() {
    return Lobby_map_ui::At(trLayout(), "content");
}

void Build_cards(const engine::GameObject& cardTemplate) {
    engine::GameObject* content = trContent();
    if (!content) return;
    for (int id : json_resource::box_ids) {
        const std::string key = json_resource::key(id);
        engine::GameObject& card = engine::Instantiate(cardTemplate, content);
        card.SetName(key);
        card.SetLocalScale(v::one);
        card.SetLocalPosition(v::zero);
        card.SetActive(true);
        card.AddComponent<Lobby_inventory_boxes_item>().Init(id);
        const std::string sprite = "new/icon/resource/" + key;
        if (engine::render::Sprites::Exists(sprite))
            Shop_ui::SetSprite(Shop_ui::Opt(&card, "icon"), sprite);
        else
            tool::tshow("NO ICON FOUND : " + key);
    }
}

std::vector<Dict> Get_rewardsInBox(const std::string& box_key) {
    auto it = BoxCodes().find(box_key);
    if (it == BoxCodes().end()) {
        tool::tshow("OPEN BOX KEY : " + box_key);
        return {};
    }
    return Rewards::Make_rewards({it->second});
}

engine::Task<void> RefreshUI_items() {
    Waiting::Show_trans();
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
    Waiting::Show_trans();
    const std::string key = json_resource::key(selected_item_id);
    engine::Task<std::optional<int>> read = Resource::getValue(key);
    std::optional<int> balance = co_await std::move(read);
    if (!balance || *balance <= 0) {
        Waiting::Hide();
        co_return;
    }
    // The box is spent before its contents are granted, so a failure between the two never
    // leaves both the box and its contents.
    engine::Task<bool> spend = Resource::Decrease(key, 1);
    if (!co_await std::move(spend)) {
        engine::LogInfo("inventory: the backend did not take the box " + key + "; nothing opened");
        Waiting::Hide();
        co_return;
    }
    anal::Check_sink("box", 1, "boxopen", selected_item_id);
    Sound::Playsfx("open_box");
    engine::Task<bool> grant = Rewards::Get(Get_rewardsInBox(key));
    if (!co_await std::move(grant)) {
        engine::LogInfo("inventory: the contents of the box " + key + " were refused; the box is given back");
        engine::Task<bool> back = Resource::Increase(key, 1);
        co_await std::move(back);
    }
    Tutorial::Show(70);
    engine::Task<void> ui = RefreshUI_items();
    co_await std::move(ui);
    engine::Task<std::optional<int>> again = Resource::getValue(key);
    std::optional<int> left = co_await std::move(again);
    if (left && *left <= 0) {
        Waiting::Hide();
        Dialog_infoBox::Hide();
    }
}

engine::Task<void> Process_openBox_all() {
    Waiting::Show_trans();
    tsl::ordered_map<std::string, int> counts;
    for (int id : json_resource::box_ids) {
        const std::string key = json_resource::key(id);
        engine::Task<std::optional<int>> read = Resource::getValue(key);
        std::optional<int> balance = co_await std::move(read);
        if (!balance || *balance < 1) continue;
        counts[key] = *balance;
    }
    if (counts.empty()) {
        Toast::Show(Lobby_map_ui::Replace(json::strUI(265), "{name}", json::strUI(4023)), "negative");
        Waiting::Hide();
        co_return;
    }
    Sound::Playsfx("open_box");
    std::vector<std::string> keys;
    for (const auto& [key, count] : counts) keys.push_back(key);
    engine::Task<bool> spend = Resource::DecreaseAll(keys);
    // The contents are drawn only for boxes the backend has taken.
    if (!co_await std::move(spend)) {
        engine::LogInfo("inventory: the backend did not take the boxes; nothing opened");
        Waiting::Hide();
        co_return;
    }
    std::vector<Dict> rewards;
    tsl::ordered_map<std::string, int> resourceBoxes;  // boxes whose contents are resources
    for (const auto& [key, count] : counts) {
        anal::Check_sink("box", count, "boxopen", json_resource::id(key));
        for (int i = 0; i < count; ++i)
            for (Dict& record : Get_rewardsInBox(key)) {
                if (Rewards::TypeOf(record) == "resource") ++resourceBoxes[key];
                rewards.push_back(std::move(record));
            }
    }
    engine::Task<bool> grant = Rewards::Get(std::move(rewards));
    if (!co_await std::move(grant) && !resourceBoxes.empty()) {
        // The resource charge is all or nothing: every box whose contents were resources
        // comes back; item contents are stored already.
        engine::LogInfo("inventory: the resource contents were refused; their boxes are given back");
        engine::Task<bool> back = Resource::IncreaseAll(resourceBoxes);
        co_await std::move(back);
    }
    engine::Task<void> ui = RefreshUI_items();
    co_await std::move(ui);
    Tutorial::Show(70);
    uIds_temp.clear();
    Waiting::Hide();
}

}  // namespace qm::Lobby_inventory_boxes

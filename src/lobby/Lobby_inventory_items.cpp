/*
 * Rebuilds the list of pending items from the player data and sorts the cards into group objects
 * already present in the scene. SetUp finds the panel, groups and template once and keeps them in
 * one shared record that the accessors read. Each redraw destroys the old cards, hides the groups,
 * then clones a card per item and shows the groups that receive one. Changing the sorting only
 * changes which group name an item looks for.
 */
#include "lobby/Lobby_inventory_items.h"

#include <vector>

#include "basecamp/Dialog_takeItem.h"
#include "basecamp/Hooks.h"
#include "core/Waiting.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "lobby/Lobby_inventory_items_item.h"
#include "lobby/Shop_ui.h"
#include "playerdata/userData_items.h"

namespace qm::Lobby_inventory_items {
namespace {

// Everything found in the scene, together with the live cards, so that one assignment resets it
// all when the panel has to be found again.
struct Tab {
    engine::Ref<engine::GameObject> layout, content, cardTemplate, empty;
    tsl::ordered_map<std::string, engine::Ref<engine::GameObject>> groups;
    tsl::ordered_map<int, engine::Ref<engine::GameObject>> cards;
    bool bound = false;
};
Tab tab;
const engine::StartValues startValues{tab};

// The child of the list that is the card template (the one that is not a group).
constexpr const char* kTemplate = "item";

Tab& SetUp() {
    // The found objects are reused as long as the panel exists. Once it is gone the record is
    // cleared, since its groups and cards belonged to the old panel.
    if (tab.bound && tab.layout) return tab;
    tab = Tab{};
    tab.bound = true;
    engine::GameObject* root = v::trUI_new();
    tab.layout = root ? engine::Get(*root, "window/inventory/layout/layout_item") : nullptr;
    if (!tab.layout) return tab;
    tab.content = engine::Get(*tab.layout, "scrollview/viewport/content");
    tab.empty = engine::Get(*tab.layout, "scrollview/viewport/t_empty");
    if (!tab.content) return tab;
    for (engine::GameObject* child : tab.content->Children()) {
        if (child->name() == kTemplate) {
            tab.cardTemplate = child;
            continue;
        }
        tab.groups[child->name()] = child;
    }
    if (engine::GameObject* card = tab.cardTemplate.Get()) {
        // Outside the list the template is neither a group nor a card, so hiding groups and
        // destroying cards cannot touch it. It stays inactive, which is why each clone is
        // activated explicitly.
        card->SetParent(*root, false);
        card->SetActive(false);
    } else {
        engine::LogError("inventory: the pending list " + tab.content->Path() +
                         " has no card template \"item\"");
    }
    return tab;
}

}  // namespace

engine::GameObject* trLayout() {
    return SetUp().layout.Get();
}
engine::GameObject* trContent() {
    return SetUp().content.Get();
}
tsl::ordered_map<std::string, engine::Ref<engine::GameObject>>& obj_taps() {
    return SetUp().groups;
}
tsl::ordered_map<int, engine::Ref<engine::GameObject>>& pool_items() {
    return SetUp().cards;
}

bool isShow() {
    engine::GameObject* layout = trLayout();
    return layout && layout->activeSelf();
}

engine::Task<void> RefreshUI_items() {
    engine::Task<void> ui = SetUI();
    co_await std::move(ui);
}

engine::Task<void> SetUI() {
    Tab& t = SetUp();
    if (!t.content) co_return;
    Waiting::Show_trans();
    // Old cards go and groups are hidden before anything is added, so a group left without items
    // after a change of sorting stays hidden.
    Init_pool_items();
    Init_taps();
    tsl::ordered_map<std::string, int> counts;
    for (const std::string& category : userData::Get_categories_inMyItemsTemp()) {
        const std::vector<int> ids = userData::Get_uniqueIds_inMyItemsTemp(category);
        std::string joined;
        for (size_t i = 0; i < ids.size(); ++i) joined += (i ? ", " : "") + std::to_string(ids[i]);
        tool::tshow("----------- category : " + category + " | count : " + std::to_string(ids.size()) +
                    " | ids : " + joined);
        for (int uid : ids) {
            const int grade = userData::Get_gradeId_myTempItem(category, uid);
            const std::vector<std::string>& grades = keys_class::grades();
            // A grade outside the table becomes an empty name instead of an invalid index. When
            // sorting by category the grade name is not used.
            const std::string gradeKey =
                grade >= 0 && grade < static_cast<int>(grades.size()) ? grades[grade] : "";
            // A pending unit of grade index 2 goes to the group "unit" when sorting by category,
            // and to the group named by grades()[2] when sorting by grade.
            const std::string groupName = sorting_type == "category" ? category : gradeKey;
            auto g = t.groups.find(groupName);
            // An item without a matching group, or with no template to clone, is logged and
            // skipped, and the remaining items are still drawn.
            if (g == t.groups.end() || !g->second || !t.cardTemplate) {
                engine::LogError("inventory: the pending list has no group \"" + groupName + "\"");
                continue;
            }
            engine::GameObject& group = *g->second;
            ++counts[groupName];
            group.SetActive(true);
            engine::GameObject& card = engine::Instantiate(*t.cardTemplate, &group);
            card.SetActive(true);
            card.SetLocalScale(v::one);
            card.SetName(std::to_string(uid));
            card.AddComponent<Lobby_inventory_items_item>().Init(category, uid);
            // Registering the card by unique id is what lets the next redraw find and destroy it.
            t.cards[uid] = &card;
        }
    }
    // The empty notice follows the pending data, not the cards drawn, so an item skipped for want
    // of a group still counts as present.
    const bool any = !userData::Get_itemStats_myTempItemsAll().empty();
    if (any) basecamp_hooks::showTutorial(80);
    Shop_ui::SetActive(t.empty.Get(), !any);
    Waiting::Hide();
    for (const auto& [name, count] : counts)
        tool::tshow("-------- " + tool::ToUpper(name) + " | COUNT : " + std::to_string(count));
}

void Press_sorting() {
    tool::tshow("Press sorting");
    sorting_type = sorting_type == "category" ? "grade" : "category";
    SetUI().Detach();
}

void Press_item(const std::string& category, int unique_id) {
    tool::tshow("+++++++++++ Press item : " + std::to_string(unique_id));
    Dialog_takeItem::Show(category, unique_id);
}

void Init_taps() {
    for (auto& [name, group] : obj_taps())
        if (group) group->SetActive(false);
}

void Init_pool_items() {
    // A card may already have been destroyed elsewhere, so each reference is checked. The map is
    // cleared afterwards to leave no entries from the previous redraw.
    for (auto& [uid, card] : pool_items())
        if (card) engine::Destroy(*card);
    pool_items().clear();
}

}  // namespace qm::Lobby_inventory_items

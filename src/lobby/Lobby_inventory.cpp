/*
 * Runs the inventory window: its three tabs, the buttons that act on a whole tab, the resource
 * counters and the choice of information dialog for a pressed item. SetUp binds the window on
 * first use and again after a scene rebuild, and the accessors go through it. The tabs' lists are
 * filled by the box, item and material modules, whose refreshes are started but not awaited. The
 * selected tab's name outlives a hide, so Show reopens the tab that was last chosen.
 */
#include "lobby/Lobby_inventory.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <tsl/ordered_map.h>

#include "basecamp/Dialog_dismantleAll.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "lobby/Dialog_infoBox.h"
#include "lobby/Dialog_infoMaterial.h"
#include "lobby/Info_popup.h"
#include "lobby/Lobby_inventory_boxes.h"
#include "lobby/Lobby_inventory_items.h"
#include "lobby/Lobby_inventory_materials.h"
#include "lobby/Shop_ui.h"
#include "sheets/json.h"
#include "sheets/json_resource.h"

namespace qm::Lobby_inventory {
namespace {

// These names are the keys of both maps, the endings of the layout's object names and the values
// that Show_tap tells apart, so a new tab needs all of them to agree.
const char* const kTabs[] = {"box", "item", "material"};

// A rebind replaces the whole record, so references into an old window never mix with those of the
// new one.
struct Panel {
    engine::Ref<engine::GameObject> tr, openAll, fusionAll, dismantleAll, sorting, boxTemplate;
    tsl::ordered_map<std::string, engine::Ref<engine::GameObject>> taps, tapBtns;
    // Stays true even when the window was not found; the next call then searches again because tr
    // is empty.
    bool bound = false;
};
Panel panel;
const engine::StartValues startValues{panel};

// Rebind marks the record bound and sets tr before the rest is filled, so an accessor called
// during this set-up gets the partly filled record instead of starting a second set-up. A missing
// window also returns the record, with null references, which the callers have to expect.
Panel& SetUp() {
    engine::GameObject* window = Info_popup::Rebind(panel, "window/inventory");
    if (!window) return panel;
    engine::GameObject& tr = *window;
    for (const char* key : kTabs) {
        const std::string k = key;
        panel.taps[k] = engine::Get(tr, "layout/layout_" + k);
        panel.tapBtns[k] = engine::Get(tr, "layout/tap/btn_" + k);
        Shop_ui::SetActive(panel.taps[k].Get(), false);
    }
    panel.openAll = engine::Get(tr, "layout/btns/btn_openAll");
    panel.fusionAll = engine::Get(tr, "layout/btns/btn_fusionAll");
    panel.dismantleAll = engine::Get(tr, "layout/btns/btn_dismantleAll");
    panel.sorting = engine::Get(tr, "layout/btns/btn_sorting");
    // The box card template leaves the list, so that redraws walk only real cards.
    if (engine::GameObject* content = Lobby_inventory_boxes::trContent()) {
        std::vector<engine::GameObject*> children = content->Children();
        if (!children.empty()) {
            engine::GameObject* card = children.front();
            // The template moves under the interface root, so it stays available for building
            // cards while no longer being a child of the list.
            card->SetParent(*v::trUI_new(), false);
            card->SetActive(false);
            panel.boxTemplate = card;
        } else {
            engine::LogError("inventory: the box list " + content->Path() + " has no card template");
        }
    }
    tool::HideLayout(tr);
    // Must follow the removal of the template above; without a template no cards are built.
    if (panel.boxTemplate) Lobby_inventory_boxes::Build_cards(*panel.boxTemplate);
    Shop_ui::OnClick(panel.dismantleAll.Get(), Press_dismantleAll);
    Shop_ui::OnClick(panel.fusionAll.Get(), Press_mergeAll);
    Shop_ui::OnClick(panel.openAll.Get(), Press_openAll);
    Shop_ui::OnClick(panel.sorting.Get(), Press_sorting);
    // The handler keeps its own copy of the key as a string, since it runs long after this loop
    // has ended.
    for (const char* key : kTabs)
        Shop_ui::OnClick(panel.tapBtns[key].Get(), [k = std::string(key)] { Press_tap(k); });
    return panel;
}

// Uses find rather than the index operator, so asking for an unknown key gives null and adds no
// entry to the map.
engine::GameObject* Lookup(tsl::ordered_map<std::string, engine::Ref<engine::GameObject>>& map,
                           const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.Get();
}

void Buttons(bool openAll, bool fusionAll, bool dismantleAll, bool sorting) {
    Shop_ui::SetActive(btn_openAll(), openAll);
    Shop_ui::SetActive(btn_fusionAll(), fusionAll);
    Shop_ui::SetActive(btn_dismantleAll(), dismantleAll);
    Shop_ui::SetActive(btn_sorting(), sorting);
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

engine::GameObject* tr() {
    return SetUp().tr.Get();
}
engine::GameObject* trTaps(const std::string& key) {
    return Lookup(SetUp().taps, key);
}
engine::GameObject* trTapBtns(const std::string& key) {
    return Lookup(SetUp().tapBtns, key);
}
engine::GameObject* btn_openAll() {
    return SetUp().openAll.Get();
}
engine::GameObject* btn_fusionAll() {
    return SetUp().fusionAll.Get();
}
engine::GameObject* btn_dismantleAll() {
    return SetUp().dismantleAll.Get();
}
engine::GameObject* btn_sorting() {
    return SetUp().sorting.Get();
}

// Reads the record directly instead of going through SetUp, so a mere question never binds or
// wires the window; an unbound or destroyed window counts as hidden.
bool isShow() {
    if (!panel.bound || !panel.tr) return false;
    return panel.tr->activeSelf();
}

// The texts are written before the window appears, and Show_tap comes last to refresh the
// remembered tab's list and mark its button.
void Show() {
    SetUI();
    if (engine::GameObject* p = tr()) tool::ShowLayout(*p);
    Show_tap(selected_tap_name);
}

void Hide() {
    if (engine::GameObject* p = tr()) tool::HideLayout(*p);
}

void SetUI() {
    engine::GameObject* p = tr();
    if (!p) return;
    ui_path::SetText(p, "layout/top/t_title", json::strUI(7035));
    ui_path::SetText(trTapBtns("box"), "t", json::strUI(4023));
    ui_path::SetText(trTapBtns("item"), "t", json::strUI(260));
    ui_path::SetText(trTapBtns("material"), "t", json::strUI(7055));
    ui_path::SetText(p, "layout/layout_item/desc_dismantle/t", json::strUI(7081));
    ui_path::SetText(p, "layout/layout_item/desc_item/t", json::strUI(259));
    ui_path::SetText(btn_dismantleAll(), "t", json::strUI(261));
    // The counters keep their previous numbers until the reads finish, as this call does not wait
    // for them.
    SetUI_resources().Detach();
}

// Balances up to 999 are written in full. From 1000 on the value is divided by a thousand first,
// so 12000 is formatted as 12 and gets a "k".
std::string CountText(int balance) {
    if (balance <= 999) return tool::StrN(balance);
    return tool::StrF0(static_cast<float>(balance) * 0.001f) + "k";
}

// The balances are read one after another, and a failed read does not stop the ones after it. The
// window is looked up anew after each wait, because a scene rebuild may have replaced it
// meanwhile.
engine::Task<void> SetUI_resources() {
    for (const char* key : {"stone_energy", "stone_unique", "stone_spirit"}) {
        engine::Task<std::optional<int>> read = Resource::getValue(key);
        std::optional<int> balance = co_await std::move(read);
        // A balance that cannot be read leaves its counter as it was (the read logged why).
        if (balance)
            ui_path::SetText(tr(), std::string("layout/top/resource/") + key + "/t", CountText(*balance));
    }
}

// The old tab's layout and button highlight are switched off while selected_tap_name still names
// it; after the assignment they could no longer be found. Pressing the current tab again ends with
// it shown and its list refreshed.
void Press_tap(const std::string& key) {
    Shop_ui::SetActive(trTaps(selected_tap_name), false);
    Shop_ui::SetActive(Shop_ui::Opt(trTapBtns(selected_tap_name), "color"), false);
    selected_tap_name = key;
    Show_tap(key);
}

// Sets the buttons for the tab, starts its list refresh and leaves only its layout active. An
// unknown name hides all three layouts and leaves the buttons as they were.
void Show_tap(const std::string& name) {
    if (name == "box") {
        Buttons(true, false, false, false);
        SetUI_boxTap();
        Lobby_inventory_boxes::RefreshUI_items().Detach();
    } else if (name == "item") {
        Buttons(false, false, true, true);
        Lobby_inventory_items::RefreshUI_items().Detach();
    } else if (name == "material") {
        Buttons(false, true, false, false);
        SetUI_materialTap();
        Lobby_inventory_materials::RefreshUI_items().Detach();
    }
    for (const char* key : kTabs) Shop_ui::SetActive(trTaps(key), name == key);
    // Highlights the button of selected_tap_name, not of the argument, so a caller has to store
    // the new name before calling, as Press_tap does.
    Shop_ui::SetActive(Shop_ui::Opt(trTapBtns(selected_tap_name), "color"), true);
}

void SetUI_boxTap() {
    ui_path::SetText(btn_openAll(), "t", json::strUI(7038));
}

void SetUI_materialTap() {
    ui_path::SetText(btn_fusionAll(), "t", json::strUI(7039));
}

void Press_openAll() {
    Lobby_inventory_boxes::Process_openBox_all().Detach();
}

void Press_mergeAll() {
    Lobby_inventory_materials::MergeAll().Detach();
}

void Press_sorting() {
    Lobby_inventory_items::Press_sorting();
}

void Press_dismantleAll() {
    // The list shows pending items of every kind; a dismantle from here takes all of them and
    // then redraws the list when it is still shown.
    Dialog_dismantleAll::Show_pending([] {
        if (isShow() && Lobby_inventory_items::isShow()) Lobby_inventory_items::RefreshUI_items().Detach();
    });
}

void Press_item(const std::string& key) {
    // A key that is not in the resource table opens nothing.
    if (!json_resource::ids_byKey.contains(key)) {
        engine::LogInfo("inventory: " + key + " is no resource; no information to show");
        return;
    }
    const int id = json_resource::id(key);
    // These two keys are matched by name ahead of the id lists, so they open the material dialog
    // whichever list holds them. A known resource that is in neither list opens nothing.
    if (key == "diamond" || key == "gem")
        Dialog_infoMaterial::Show(key);
    else if (Contains(json_resource::box_ids, id))
        Dialog_infoBox::Show(key, "inventory").Detach();
    else if (Contains(json_resource::material_ids, id))
        Dialog_infoMaterial::Show(key);
}

}  // namespace qm::Lobby_inventory

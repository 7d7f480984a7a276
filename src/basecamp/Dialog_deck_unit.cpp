#include "basecamp/Dialog_deck_unit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "basecamp/Hooks.h"
#include "basecamp/GradeHeaders.h"
#include "basecamp/Lobby_basecamp_unit.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "core/ui_path.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_unit.h"

namespace qm::Dialog_deck_unit {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, content, rowTemplate;
};

Panels& Get() {
    static Panels p;
    static const engine::StartValues localStartValues{p};
    if (p.tr) return p;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* window = root ? engine::Get(*root, "window/dialog_deck_unit") : nullptr;
    if (!window) return p;
    p.tr = window;
    pool_items.clear();
    p.content = At(window, "layout/items/viewport/content");
    Wire(window, "btn_close", Press_close);
    Wire(window, "layout/btns/btn_close", Press_close);
    // The row template leaves the list, so that clearing the list keeps it.
    p.rowTemplate = At(p.content.Get(), "item");
    if (p.rowTemplate) {
        p.rowTemplate->SetActive(false);
        p.rowTemplate->SetParent(*root);
    }
    return p;
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

void Show(int slot_id) {
    engine::GameObject* window = tr();
    if (!window) return;
    selected_slot_id = slot_id;
    SetUI();
    tool::ShowLayout(*window);
}

void SetUI() {
    Panels& p = Get();
    if (!p.content) return;
    for (auto* button : p.content->GetComponentsInChildren<engine::ui::Button>(true))
        button->onClick().RemoveAllListeners();
    for (auto& [unitId, row] : pool_items)
        if (row) engine::Destroy(*row);
    pool_items.clear();
    GradeHeaders::SetUI(*p.content);

    engine::GameObject* slot = At(p.tr.Get(), "layout/item_equipped/slot");
    const int current = userData::Get_unitId_currentDeck(selected_slot_id);
    if (current < 0) {
        SetText(slot, "t_name", "EMPTY SLOT");
        SetText(slot, "t_desc", "");
        SetImageColor(slot, "thum/grade", v::color_deepDarkGray);
    } else {
        SetText(slot, "t_name", json_unit::name(current));
        SetText(slot, "t_desc", json_unit::desc(current));
        SetImageColor(slot, "thum/grade", tool::GetGradeColor(userData::Get_gradeId("unit", current)));
        SetSprite(slot, "thum/icon", "new/icon/unit/" + std::to_string(current));
    }
    SetText(p.tr.Get(), "layout/desc/t_desc", Replace(json::strUI(266), "{name}", json::strUI(7021)));

    for (engine::GameObject* child : p.content->Children()) child->SetActive(false);
    const std::vector<int>& deck = userData::unitIds_currentDeck();
    if (p.rowTemplate)
        for (int unitId : userData::Get_towerIdsAll_inMyItems()) {
            if (std::find(deck.begin(), deck.end(), unitId) != deck.end()) continue;
            const int grade = userData::Get_gradeId("unit", unitId);
            if (grade < 0 || grade >= static_cast<int>(keys_class::grades().size())) continue;
            engine::GameObject* group =
                engine::Find(*p.content, keys_class::grades()[static_cast<size_t>(grade)]);
            if (!group) continue;
            group->SetActive(true);
            engine::GameObject& row = engine::Instantiate(*p.rowTemplate, group);
            row.SetLocalScale({1, 1, 1});
            row.SetActive(true);
            pool_items[unitId] = &row;
            row.SetName(tool::StrN(unitId));
            if (auto* b = row.GetComponent<engine::ui::Button>())
                b->onClick().AddListener([unitId] { Press_tower(unitId); });
            SetSprite(&row, "icon", "new/icon/unit/" + std::to_string(unitId));
            SetImageColor(&row, "grade", tool::GetGradeColor(grade));
        }
    engine::GameObject* empty = At(p.tr.Get(), "layout/items/t_empty");
    if (empty) {
        empty->SetActive(pool_items.empty());
        if (auto* t = empty->GetComponent<engine::ui::Text>()) tool::SetLabel(*t, json::strUI(283));
    }
}

void Press_close() {
    Hide();
}

void Hide() {
    if (engine::GameObject* window = tr()) tool::HideLayout(*window);
}

bool isShow() {
    engine::GameObject* window = tr();
    return window && window->activeSelf();
}

void Press_tower(int tower_id) {
    userData::Set_unitId_currentDeck(selected_slot_id, tower_id);
    SetUI();
    tool::tshow(std::string("--------------------- map isShow : ") +
                (basecamp_hooks::mapShown() ? "True" : "False"));
    if (Lobby_basecamp_unit::isShow()) {
        Lobby_basecamp_unit::SetUI_deck();
        Lobby_basecamp_unit::SetUI_items_own();
    }
    if (basecamp_hooks::mapShown()) basecamp_hooks::refreshMapDeck();
    userData::Save_deck().Detach();
}

}  // namespace qm::Dialog_deck_unit

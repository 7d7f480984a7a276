/*
 * Lists the player's parts for one unit slot and acts on the row that is pressed. Show stores the
 * unit and slot, SetUI builds a row per part, and a press comes back to the namespace functions.
 * The stored selection is shared with the rows, which compare against it to choose their badge, so
 * it has to be set before the list is drawn. Equipping goes on to the replacement dialog, while
 * unequipping is done here.
 */
#include "basecamp/Dialog_parts.h"

#include <string>
#include <vector>

#include "basecamp/Dialog_unitDetail.h"
#include "basecamp/Dialog_window.h"
#include "core/Toast.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_part.h"

namespace qm::Dialog_parts {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, content, rowTemplate, empty;
};

// Finds the panels of the window and wires its buttons.
void Find_panels(Panels& p, engine::GameObject* window) {
    p.content = At(window, "layout/scrollview/viewport/content");
    p.rowTemplate = At(p.content.Get(), "item");
    // The row template is looked up while it still sits in the list, then moved out and hidden, so
    // it does not show as a row of its own and stays available for copying.
    if (p.rowTemplate) {
        p.rowTemplate->SetParent(*v::trUI_new());
        p.rowTemplate->SetActive(false);
    }
    p.empty = At(window, "layout/t_empty");
    if (p.empty) p.empty->SetActive(false);
    Wire(window, "btn_close", Press_close);
    Wire(window, "layout/btns/btn_close", Press_close);
}

Panels& Get() {
    static Panels record;
    static const engine::StartValues localStartValues{record};
    return Dialog_window::Bind_once(record, "window/dialog_parts", Find_panels);
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

void Show(int _selected_unit_id, int _selected_slot_id) {
    Panels& p = Get();
    if (!p.tr) return;
    selected_unit_id = _selected_unit_id;
    selected_slot_id = _selected_slot_id;
    tool::ShowLayout(*p.tr);
    SetUI();
}

void Hide() {
    Dialog_window::Close(tr());
}

void Press_close() {
    Hide();
}

void SetUI() {
    Panels& p = Get();
    if (!p.tr) return;
    SetText(p.tr.Get(), "layout/top/t_title", json::strUI(7080));
    SetText(p.tr.Get(), "layout/desc/t", json::strUI(1108));
    SetText(p.tr.Get(), "layout/t_empty", json::strUI(283));
    // Old rows go first, or a redraw would append a second set. The null test covers rows that are
    // already gone.
    for (auto& row : pool_items)
        if (row) engine::Destroy(*row);
    pool_items.clear();
    const std::vector<int> parts = userData::Get_myPartIdsAll();
    if (parts.empty() || !p.rowTemplate || !p.content) {
        if (p.content) p.content->SetActive(false);
        if (p.empty) p.empty->SetActive(true);
        return;
    }
    p.content->SetActive(true);
    if (p.empty) p.empty->SetActive(false);
    for (int uniqueId : parts) {
        engine::GameObject& row = engine::Instantiate(*p.rowTemplate, p.content.Get());
        row.SetName(tool::StrN(uniqueId));
        row.SetLocalScale({1, 1, 1});
        row.SetActive(true);
        pool_items.emplace_back(&row);
        auto* item = row.GetComponent<Dialog_parts_item>();
        if (!item) item = &row.AddComponent<Dialog_parts_item>();
        item->Init(uniqueId);
    }
}

// The argument is the unique id that the row passes. It is stored before the dialog opens because
// Dialog_changePart::Show takes no argument.
void Press_part(int part_id) {
    selected_part_id = part_id;
    Dialog_changePart::Show();
}

// Writes -1 under the slot's key, so slot 2 is "part_slot_2", and redraws before waiting for the
// save, so the windows do not lag behind. With no such unit nothing is written, but the redraw and
// the save still run.
engine::Task<void> Set_unequip() {
    if (userData::ItemStats* unit = userData::unit_stats(selected_unit_id))
        (*unit)["part_slot_" + std::to_string(selected_slot_id)] = Value(-1);
    SetUI();
    Dialog_unitDetail::SetUI_part();
    auto save = userData::Save_myItems();
    co_await std::move(save);
}

}  // namespace qm::Dialog_parts

namespace qm {

namespace {

// The slot of an owned unit that holds the part: unit id and slot index, or -1, -1.
std::pair<int, int> SlotOf(int uniqueId) {
    for (int unitId : userData::Get_towerIdsAll_inMyItems()) {
        const std::vector<int> slots = userData::partIds_inUnit(unitId);
        for (size_t s = 0; s < slots.size(); ++s)
            if (slots[s] == uniqueId) return {unitId, static_cast<int>(s)};
    }
    return {-1, -1};
}

bool isThisSlot(std::pair<int, int> slot) {
    return slot.first == Dialog_parts::selected_unit_id && slot.second == Dialog_parts::selected_slot_id;
}

}  // namespace

// Meant to run once per row: a second call would add a second listener and handle one press twice.
// The listener holds this row, which is why OnDestroy takes it off again.
void Dialog_parts_item::Init(int uniqueId) {
    unique_id = uniqueId;
    part_id = userData::Get_partId(uniqueId);
    if (auto* b = gameObject().GetComponent<engine::ui::Button>())
        b->onClick().AddListener([this] { Press(); });
    SetUI();
}

void Dialog_parts_item::SetUI() {
    engine::GameObject* row = &gameObject();
    ui_path::SetSprite(row, "icon", "new/icon/part/" + std::to_string(part_id));
    ui_path::SetImageColor(row, "grade", tool::GetGradeColor(userData::Get_gradeId("part", unique_id)));
    const bool equipped = userData::Is_equipped_part(unique_id);
    // SlotOf searches through the units, so it runs only for a part that is equipped. At most one
    // of the two badges is shown, and a free part has neither.
    const bool here = equipped && isThisSlot(SlotOf(unique_id));
    ui_path::SetShown(row, "icon/equip", here);
    ui_path::SetShown(row, "icon/equip_other", equipped && !here);
}

void Dialog_parts_item::Press() {
    if (!userData::Is_equipped_part(unique_id)) {
        Dialog_parts::Press_part(unique_id);
    } else if (isThisSlot(SlotOf(unique_id))) {
        // This redraws the list and destroys the very row being pressed, so no code after the call
        // should use the row.
        Dialog_parts::Set_unequip().Detach();
    } else {
        Toast::Show(ui_path::Replace(json::strUI(466), "{name}", json_part::name(part_id)), "negative");
    }
}

void Dialog_parts_item::OnDestroy() {
    if (auto* b = gameObject().GetComponent<engine::ui::Button>()) b->onClick().RemoveAllListeners();
}

}  // namespace qm

/*
 * Fills the unit picker for one deck slot and writes a picked unit into the current deck. The slot
 * number has to be stored before SetUI runs, because both the slot header and Press_tower read it.
 * A pick changes the deck first, then redraws the picker and whichever of the lobby tab and the
 * map is showing, and last starts the save.
 */
#include "basecamp/Dialog_deck_unit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "basecamp/Dialog_window.h"
#include "basecamp/Gear_cards.h"
#include "basecamp/GradeHeaders.h"
#include "basecamp/Hooks.h"
#include "basecamp/Lobby_basecamp_unit.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_unit.h"

namespace qm::Dialog_deck_unit {
namespace {

using namespace ui_path;

// Looks the window up until it is found, then reuses the record. Binding a window empties the row
// pool, so no row of an earlier window stays in it.
Gear_cards::Picker& Get() {
    static Gear_cards::Picker p;
    static const engine::StartValues localStartValues{p};
    if (p.tr) return p;
    p = Gear_cards::Bind_picker("window/dialog_deck_unit", Press_close);
    if (p.tr) pool_items.clear();
    return p;
}

// The unit the deck slot holds, or the empty slot.
void SetUI_equipSlot(engine::GameObject* slot) {
    // A negative id marks the empty slot; unit id 0 passes as a real unit.
    const int current = userData::Get_unitId_currentDeck(selected_slot_id);
    if (current < 0) {
        SetText(slot, "t_name", "EMPTY SLOT");
        SetText(slot, "t_desc", "");
        SetImageColor(slot, "thum/grade", v::color_deepDarkGray);
        return;
    }
    SetText(slot, "t_name", json_unit::name(current));
    SetText(slot, "t_desc", json_unit::desc(current));
    SetImageColor(slot, "thum/grade", tool::GetGradeColor(userData::Get_gradeId("unit", current)));
    SetSprite(slot, "thum/icon", "new/icon/unit/" + std::to_string(current));
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

void Show(int slot_id) {
    Dialog_window::Open(
        tr(), [&] { selected_slot_id = slot_id; }, SetUI, Dialog_window::Draw::BeforeShow);
}

void SetUI() {
    Gear_cards::Redraw_picker(Get(), pool_items,
                              {.kind = "unit",
                               .kindText = 7021,
                               .iconPath = "new/icon/unit/",
                               .clearHidden = true,
                               .owned = userData::Get_towerIdsAll_inMyItems(),
                               .deck = userData::unitIds_currentDeck()},
                              SetUI_equipSlot, Press_tower);
}

void Press_close() {
    Hide();
}

void Hide() {
    Dialog_window::Close(tr());
}

bool isShow() {
    return Dialog_window::Shown(tr());
}

void Press_tower(int tower_id) {
    // Must come before SetUI, which leaves out the units in the deck: the picked unit drops out of
    // the list and the replaced one returns.
    userData::Set_unitId_currentDeck(selected_slot_id, tower_id);
    SetUI();
    tool::tshow(std::string("--------------------- map isShow : ") +
                (basecamp_hooks::mapShown() ? "True" : "False"));
    if (Lobby_basecamp_unit::isShow()) {
        Lobby_basecamp_unit::SetUI_deck();
        Lobby_basecamp_unit::SetUI_items_own();
    }
    if (basecamp_hooks::mapShown()) basecamp_hooks::refreshMapDeck();
    // Detached, so the press returns without waiting for the save to end.
    userData::Save_deck().Detach();
}

}  // namespace qm::Dialog_deck_unit

/*
 * Puts one chosen unit into a slot of the current deck. Show stores the unit in selected_unitId
 * and draws the five slots; pressing one runs Press_slot, which changes the deck, closes this
 * dialog and the unit detail, and then waits for the save.
 */
#include "basecamp/Dialog_deck.h"

#include <string>
#include <vector>

#include "basecamp/Dialog_unitDetail.h"
#include "basecamp/Dialog_window.h"
#include "basecamp/Lobby_basecamp_unit.h"
#include "core/Waiting.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Statics.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"

namespace qm::Dialog_deck {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, deck;
};

// Finds the panels of the window and wires its buttons.
void Find_panels(Panels& p, engine::GameObject* window) {
    p.deck = At(window, "layout/deck");
    // s is captured by value, so each button keeps its own slot number; a reference would dangle
    // once the loop is over.
    for (int s = 0; s < 5; ++s) Wire(p.deck.Get(), std::to_string(s), [s] { Press_slot(s).Detach(); });
    Wire(window, "btn_close", Hide);
}

Panels& Get() {
    static Panels record;
    static const engine::StartValues localStartValues{record};
    return Dialog_window::Bind_once(record, "window/dialog_deck", Find_panels);
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

void Show(int unit_id) {
    Dialog_window::Open(
        tr(), [&] { selected_unitId = unit_id; }, SetUI);
}

void SetUI() {
    engine::GameObject* deck = Get().deck.Get();
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* slot = At(deck, std::to_string(i));
        const int unitId = userData::Get_unitId_currentDeck(i);
        SetSprite(slot, "icon", "new/icon/unit/" + std::to_string(unitId));
        SetImageColor(slot, "grade", tool::GetGradeColor(userData::Get_gradeId("unit", unitId)));
    }
}

engine::Task<void> Press_slot(int slotId) {
    Waiting::Show_trans();
    // A unit already in another slot of the deck swaps with the pressed slot's unit, so the
    // deck never holds one unit twice.
    std::vector<int>& deck = userData::unitIds_currentDeck();
    // The slot's unit is read before anything is written, as the swap needs it. With deck 4, 7, 9,
    // 2, 5, unit 9 and slot 0, previous is 4: slot 2 gets 4, then slot 0 gets 9, giving 9, 7, 4,
    // 2, 5. A unit not yet in the deck simply replaces the 4.
    const int previous = userData::Get_unitId_currentDeck(slotId);
    for (size_t i = 0; i < deck.size(); ++i)
        if (deck[i] == selected_unitId && static_cast<int>(i) != slotId)
            userData::Set_unitId_currentDeck(static_cast<int>(i), previous);
    userData::Set_unitId_currentDeck(slotId, selected_unitId);
    Lobby_basecamp_unit::SetUI();
    Hide();
    Dialog_unitDetail::Hide();
    auto save = userData::Save_deck();
    co_await std::move(save);
    Waiting::Hide();
}

void Hide() {
    Dialog_window::Close(tr());
}

}  // namespace qm::Dialog_deck

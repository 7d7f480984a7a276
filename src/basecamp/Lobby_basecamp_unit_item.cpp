/*
 * Shows one sheet unit, owned or not, on a card that lives across redraws. Init must come first,
 * as it sets the id that SetUI and Press use; SetUI can then run any number of times.
 */
#include "basecamp/Lobby_basecamp_unit_item.h"

#include <string>
#include <vector>

#include "basecamp/Lobby_basecamp_unit.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/ui/Button.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/json_unit.h"

namespace qm {

using namespace ui_path;

// The click is wired here and not in SetUI, where each repaint would add another listener.
void Lobby_basecamp_unit_item::Init(int id) {
    tower_id = id;
    if (auto* b = gameObject().GetComponent<engine::ui::Button>())
        b->onClick().AddListener([this] { Press(); });
}

void Lobby_basecamp_unit_item::SetUI() {
    engine::GameObject* card = &gameObject();
    SetSprite(card, "icon", "new/icon/unit/" + std::to_string(tower_id));
    const bool owned = userData::HasUnit(tower_id);
    SetShown(card, "dis", !owned);
    SetShown(card, "grade", owned);
    SetShown(card, "equip", owned && userData::Is_equipped_unit(tower_id));
    SetShown(card, "parts", owned);
    if (owned) SetImageColor(card, "grade", tool::GetGradeColor(userData::Get_gradeId("unit", tower_id)));
    SetShown(card, "temp", false);
    const int marks = json_unit::part_slot_count(tower_id);
    const std::vector<int> slots = owned ? userData::partIds_inUnit(tower_id) : std::vector<int>{};
    // With three part slots and stored ids {12, -1}, mark 0 takes part 12's grade colour, mark 1
    // turns dark grey, mark 2 is shown with its colour untouched, and marks 3 and 4 are hidden.
    for (int j = 0; j < 5; ++j) {
        const std::string mark = "parts/" + std::to_string(j);
        if (j >= marks) {
            SetShown(card, mark, false);
            continue;
        }
        SetShown(card, mark, true);
        if (j >= static_cast<int>(slots.size())) continue;
        const int part = slots[static_cast<size_t>(j)];
        engine::Color colour = v::color_deepDarkGray;
        // A negative id is not looked up, and a part whose record is empty keeps the dark grey of
        // an unfilled slot.
        if (part >= 0) {
            userData::ItemStats& record = userData::part_stats(part);
            if (!record.empty()) colour = tool::GetGradeColor(userData::Get_gradeId("part", part));
        }
        SetImageColor(card, mark, colour);
    }
}

void Lobby_basecamp_unit_item::Press() {
    Lobby_basecamp_unit::Press(tower_id);
}

void Lobby_basecamp_unit_item::OnDestroy() {
    if (auto* b = gameObject().GetComponent<engine::ui::Button>()) b->onClick().RemoveAllListeners();
}

}  // namespace qm

/*
 * Paints a pending unit's card on waking and passes a press to the inventory hook. The object's
 * name has to hold the unique id by then.
 */
#include "basecamp/Lobby_basecamp_unit_temp_item.h"

#include <string>

#include "basecamp/Hooks.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "playerdata/userData_items.h"

namespace qm {

using namespace ui_path;

void Lobby_basecamp_unit_temp_item::Awake() {
    // Read before the lookups that depend on it: the unit id from it selects the icon, but grade
    // and press keep using the unique id.
    unique_id = tool::ToInt(gameObject().name());
    tower_id = userData::Get_itemId_myTempItem("unit", unique_id);
    if (auto* b = gameObject().GetComponent<engine::ui::Button>())
        b->onClick().AddListener([this] { Press(); });
    engine::GameObject* card = &gameObject();
    SetSprite(card, "icon", "new/icon/unit/" + std::to_string(tower_id));
    SetShown(card, "dis", false);
    SetImageColor(card, "grade", tool::GetGradeColor(userData::Get_gradeId_myTempItem("unit", unique_id)));
    SetShown(card, "equip", false);
    SetShown(card, "temp", true);
    // Hidden here because this component paints no part marks, unlike the sheet unit's card made
    // from the same template.
    SetShown(card, "parts", false);
}

void Lobby_basecamp_unit_temp_item::Press() {
    basecamp_hooks::pressInventoryItem("unit", unique_id);
}

void Lobby_basecamp_unit_temp_item::OnDestroy() {
    if (auto* b = gameObject().GetComponent<engine::ui::Button>()) b->onClick().RemoveAllListeners();
}

}  // namespace qm

/*
 * Paints the card of a pending artifact as soon as the component wakes, taking its unique id from
 * the object's name. The card must therefore carry that id as its name before Awake runs.
 */
#include "basecamp/Lobby_basecamp_artifact_temp_item.h"

#include <string>

#include "basecamp/Dialog_takeItem.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "engine/ui/Button.h"
#include "playerdata/userData_items.h"

namespace qm {

using namespace ui_path;

void Lobby_basecamp_artifact_temp_item::Awake() {
    // Comes first because both lookups below need it. A card named "12" gives unique_id 12; if
    // that item is artifact 3, the icon path ends in "artifact/3", while the grade is still looked
    // up by 12.
    unique_id = tool::ToInt(gameObject().name());
    artifact_id = userData::Get_itemId_myTempItem("artifact", unique_id);
    if (auto* b = gameObject().GetComponent<engine::ui::Button>())
        b->onClick().AddListener([this] { Press(); });
    engine::GameObject* card = &gameObject();
    SetSprite(card, "icon", "new/icon/artifact/" + std::to_string(artifact_id));
    SetShown(card, "dis", false);
    SetImageColor(card, "grade",
                  tool::GetGradeColor(userData::Get_gradeId_myTempItem("artifact", unique_id)));
    SetShown(card, "equip", false);
    SetShown(card, "temp", true);
}

void Lobby_basecamp_artifact_temp_item::Press() {
    // The take-item dialog is what the inventory's pending list opens for the same item.
    Dialog_takeItem::Show("artifact", unique_id);
}

void Lobby_basecamp_artifact_temp_item::OnDestroy() {
    if (auto* b = gameObject().GetComponent<engine::ui::Button>()) b->onClick().RemoveAllListeners();
}

}  // namespace qm

/*
 * Paints one owned part and opens its detail on a press. The unique id from the object's name
 * identifies the owned copy and gives its grade and worn mark, while the part id derived from it
 * only picks the icon and the log text. Two copies of one part can thus share an icon and differ
 * in grade.
 */
#include "basecamp/Lobby_basecamp_part_item.h"

#include <string>

#include "basecamp/Dialog_partDetail.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "playerdata/userData_items.h"
#include "sheets/v_sprite.h"

namespace qm {

using namespace ui_path;

void Lobby_basecamp_part_item::Awake() {
    unique_id = tool::ToInt(gameObject().name());
    part_id = userData::Get_partId(unique_id);
    if (auto* b = gameObject().GetComponent<engine::ui::Button>())
        b->onClick().AddListener([this] { Press(); });
    engine::GameObject* card = &gameObject();
    SetShown(card, "dis", false);
    if (auto* icon = ImageAt(card, "icon"))
        icon->SetSprite(v::sprites("icon_part_" + std::to_string(part_id)));
    SetImageColor(card, "grade", tool::GetGradeColor(userData::Get_gradeId("part", unique_id)));
    SetShown(card, "equip", userData::Is_equipped_part(unique_id));
}

void Lobby_basecamp_part_item::Press() {
    tool::tshow(" ----------------------- PRESS : PART : " + std::to_string(part_id));
    Dialog_partDetail::Show(unique_id);
}

// The click listener holds a raw this, so it is dropped before the component goes away.
void Lobby_basecamp_part_item::OnDestroy() {
    if (auto* b = gameObject().GetComponent<engine::ui::Button>()) b->onClick().RemoveAllListeners();
}

}  // namespace qm

/*
 * Paints one owned artifact's card and opens its detail on a press. Nothing happens when the
 * component is added; the creator has to call Init, which supplies the id.
 */
#include "basecamp/Lobby_basecamp_artifact_item.h"

#include <string>

#include "basecamp/Dialog_artifactDetail.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "engine/ui/Button.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"

namespace qm {

using namespace ui_path;

// Meant to run once per card, since each call adds another click listener and a second one would
// open the detail twice.
void Lobby_basecamp_artifact_item::Init(int item_id) {
    id = item_id;
    if (auto* b = gameObject().GetComponent<engine::ui::Button>())
        b->onClick().AddListener([this] { Press(); });
    engine::GameObject* card = &gameObject();
    SetSprite(card, "icon", "new/icon/artifact/" + std::to_string(id));
    SetShown(card, "equip", userData::Is_equipped_artifact(id));
    SetImageColor(card, "grade", tool::GetGradeColor(userData::Get_gradeId("artifact", id)));
    SetShown(card, "dis", false);
    SetShown(card, "temp", false);
}

void Lobby_basecamp_artifact_item::Press() {
    Dialog_artifactDetail::Show(id);
}

// The listener captures this, so it must not outlive the component.
void Lobby_basecamp_artifact_item::OnDestroy() {
    if (auto* b = gameObject().GetComponent<engine::ui::Button>()) b->onClick().RemoveAllListeners();
}

}  // namespace qm

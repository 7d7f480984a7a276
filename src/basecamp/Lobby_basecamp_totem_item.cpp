/*
 * Gives a totem card its id, taken from the object's name on waking, and a click that writes that
 * id to the log. The listener captures this and is removed on destruction.
 */
#include "basecamp/Lobby_basecamp_totem_item.h"

#include <string>

#include "core/tool.h"
#include "engine/ui/Button.h"

namespace qm {

void Lobby_basecamp_totem_item::Awake() {
    item_id = tool::ToInt(gameObject().name());
    if (auto* b = gameObject().GetComponent<engine::ui::Button>())
        b->onClick().AddListener([this] { Press(); });
}

void Lobby_basecamp_totem_item::Press() {
    tool::tshow(" ----------------------- PRESS : TOTEM : " + std::to_string(item_id));
}

void Lobby_basecamp_totem_item::OnDestroy() {
    if (auto* b = gameObject().GetComponent<engine::ui::Button>()) b->onClick().RemoveAllListeners();
}

}  // namespace qm

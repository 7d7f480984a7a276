/*
 * Climbs from the object to the root until a group decides.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace engine::ui {

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable_) return false;
            // Tested after interactable_, so a group ignoring its parents can still refuse input.
            if (g->ignoreParentGroups_) return true;
        }
    }
    return true;
}

}  // namespace engine::ui

/*
 * Tracks whether a control is pressed and usable, and turns that into a tint on its target
 * graphic. The pointer handlers only record the press and select the control; the colour changes
 * when ApplyStateTint next runs.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::ApplyStateTint(bool groupsAllowInteraction) {
    Graphic* g = targetGraphic_.Get();
    if (!g) return;
    bool on = interactable_ && groupsAllowInteraction;
    // Disabled wins over pressed, so a control switched off during a press shows as disabled.
    g->SetStateTint(!on ? colors_.disabled : pressed_ ? colors_.pressed : colors_.normal);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    if (auto* es = EventSystem::Current()) es->SetSelected(&gameObject());
}

// Clears the press without asking IsInteractable, or a control switched off while held would stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Selectable::OnDisable() {
    pressed_ = false;
}

void Selectable::OnCloned(const CloneMap& map) {
    targetGraphic_ = map.Map(targetGraphic_);
    pressed_ = false;
}

}  // namespace engine::ui

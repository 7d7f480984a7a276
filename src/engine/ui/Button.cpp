/*
 * Passes clicks to the listeners while interactable, and the clone map to them too.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    onClick_.Remap(map);
}

}  // namespace engine::ui

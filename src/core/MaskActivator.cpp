/*
 * Enables the object's Mask on start; an object without one is left as it is.
 */
#include "core/MaskActivator.h"

#include "engine/GameObject.h"
#include "engine/ui/Mask.h"

namespace qm {

void MaskActivator::Start() {
    if (auto* mask = gameObject().GetComponent<engine::ui::Mask>()) mask->SetEnabled(true);
}

}  // namespace qm

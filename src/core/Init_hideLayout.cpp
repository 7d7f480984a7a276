/*
 * Hides the panel during Awake, then destroys only the component; the object itself stays.
 */
#include "core/Init_hideLayout.h"

#include "core/tool.h"
#include "engine/Scene.h"

namespace qm {

void Init_hideLayout::Awake() {
    tool::HideLayout(gameObject());
    engine::Destroy(*this);
}

}  // namespace qm

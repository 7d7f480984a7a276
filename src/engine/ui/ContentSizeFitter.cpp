/*
 * Joins the canvas update while enabled; each pass measures one axis through LayoutUtility and
 * writes the result to its own rectangle.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::OnEnable() {
    CanvasSystem::RegisterFitter(*this);
}
void ContentSizeFitter::OnDisable() {
    CanvasSystem::UnregisterFitter(*this);
}

void ContentSizeFitter::SetLayout(int axis) {
    // An unconstrained axis keeps whatever size was set elsewhere, so the two axes work
    // independently.
    if (fit_[axis] == FitMode::Unconstrained) return;
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(gameObject(), axis)
                                                : LayoutUtility::GetPreferredSize(gameObject(), axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine::ui

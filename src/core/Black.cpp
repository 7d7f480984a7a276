/*
 * Shows a black panel with its fade and hides it again by a timer. Each function gets the panel
 * through Panel and does nothing without it.
 */
#include "core/Black.h"

#include "core/Timeback.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/anim/Animator.h"

namespace qm::Black {
namespace {
engine::GameObject* Panel() {
    static engine::Ref<engine::GameObject> tr;
    static const engine::StartValues localStartValues{tr};
    // The lookup runs only while the reference is empty, so the panel is still found after
    // Show_ingame has moved it elsewhere.
    if (!tr)
        if (engine::GameObject* top = engine::GetActive("instanceUI_top")) tr = engine::Get(*top, "black");
    return tr.Get();
}
}  // namespace

void Show() {
    engine::GameObject* panel = Panel();
    if (!panel) return;
    tool::ShowLayout(*panel);
    if (auto* anim = panel->GetComponent<engine::anim::Animator>()) anim->Play("fade_full", -1, 0.0f);
    tool::Timeback(3.0f, true, [] { Hide(); });
}

void Show_ingame() {
    engine::GameObject* panel = Panel();
    engine::GameObject* ui = v::trUI();
    if (!panel || !ui) return;
    // Without this holder the panel stays where it is and is shown all the same.
    if (engine::GameObject* holder = engine::Get(*ui, "window/hud/instanceUI"))
        panel->SetParent(*holder, false);
    Show();
}

void Hide() {
    if (engine::GameObject* panel = Panel()) tool::HideLayout(*panel);
}

}  // namespace qm::Black

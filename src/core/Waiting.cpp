/*
 * Raises and lowers a single overlay panel. Show and Show_trans both run through Up and differ
 * only in the animation state they play. Up and Hide reach the panel through the cached lookup in
 * Panel and share the isWaiting flag, which turns repeated calls in either direction into no-ops.
 */
#include "core/Waiting.h"

#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"

namespace qm::Waiting {
namespace {

struct Bound {
    engine::Ref<engine::GameObject> tr;
    engine::Ref<engine::ui::Text> t_desc;
    engine::Ref<engine::anim::Animator> anim;
};

// Bound again after a scene reload has replaced the panel.
Bound& Panel() {
    static Bound b;
    static const engine::StartValues localStartValues{b};
    if (!b.tr) {
        engine::GameObject* ui = engine::GetActive("canvas/ui_new");
        engine::GameObject* panel = ui ? engine::Get(*ui, "waiting") : nullptr;
        b.tr = engine::Ref<engine::GameObject>(panel);
        if (panel) {
            engine::GameObject* t = engine::Get(*panel, "t_desc");
            b.t_desc = engine::Ref<engine::ui::Text>(t ? t->GetComponent<engine::ui::Text>() : nullptr);
            b.anim = engine::Ref<engine::anim::Animator>(panel->GetComponent<engine::anim::Animator>());
        }
    }
    return b;
}

void Up(const char* look) {
    if (isWaiting) return;
    Bound& b = Panel();
    // Without a panel the flag stays false, so a later Show tries the lookup again.
    if (!b.tr) return;
    tool::ShowLayout(*b.tr);
    if (b.anim) b.anim->Play(look, -1, 0.0f);
    if (b.t_desc) b.t_desc->SetText("");
    isWaiting = true;
}

}  // namespace

void Show() {
    Up("waiting");
}
void Show_trans() {
    Up("waiting_trans");
}

void Hide() {
    if (!isWaiting) return;
    Bound& b = Panel();
    if (b.tr) tool::HideLayout(*b.tr);
    // Cleared even when the panel is gone; otherwise Up would keep returning early.
    isWaiting = false;
}

}  // namespace qm::Waiting

/*
 * Shows one message at a time on a panel found by name and hides it after its animation has
 * played. Showing binds the panel if needed, sets text and tint, restarts the animation and
 * launches a detached wait; hiding may come from that wait, the button or the clear event. The
 * shared counter ties each wait to its own toast, and the shown flag keeps a wait from hiding a
 * toast already gone.
 */
#include "core/Toast.h"

#include <cstdint>

#include "core/Hooks.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/Task.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qm::Toast {
namespace {

struct Bound {
    engine::Ref<engine::GameObject> tr, trLayout;
    engine::Ref<engine::anim::Animator> anim;
    engine::Ref<engine::ui::Text> t;
    engine::Ref<engine::ui::Image> btn;
};

Bound bound;
// Counts the toasts shown, so that the end of an old toast's look leaves a newer one alone.
uint64_t shown = 0;
const engine::StartValues startValues{bound, shown};

// Binds the panel; again after a scene reload has replaced it.
void Bind() {
    // While the bound panel lives nothing is looked up again, so its button gets the listener only
    // once.
    if (bound.tr) return;
    engine::GameObject* ui = v::trUI();
    engine::GameObject* panel = ui ? engine::Get(*ui, "toast") : nullptr;
    if (!panel) return;
    bound.tr = engine::Ref<engine::GameObject>(panel);
    bound.trLayout = engine::Ref<engine::GameObject>(engine::Get(*panel, "layout"));
    bound.anim = engine::Ref<engine::anim::Animator>(panel->GetComponent<engine::anim::Animator>());
    if (engine::GameObject* btn = engine::Get(*panel, "layout/btn")) {
        bound.btn = engine::Ref<engine::ui::Image>(btn->GetComponent<engine::ui::Image>());
        if (auto* button = btn->GetComponent<engine::ui::Button>())
            button->onClick().AddListener([] { Hide(); });
    }
    if (engine::GameObject* t = engine::Get(*panel, "layout/btn/t"))
        bound.t = engine::Ref<engine::ui::Text>(t->GetComponent<engine::ui::Text>());
}

// Seconds of real time the toast stays: its "show" look and the look that follows it.
double VisibleSeconds() {
    double total = 0;
    if (bound.anim && bound.anim->controller()) {
        const auto& ctrl = *bound.anim->controller();
        // With "show" 1.5 s long and a following state of 0.5 s the result is 2; without the
        // animator or that state it is 0.
        if (const auto* s = ctrl.Find("show")) {
            total += s->length;
            if (const auto* n = s->next.empty() ? nullptr : ctrl.Find(s->next)) total += n->length;
        }
    }
    return total;
}

engine::Task<void> HideWhenPlayed(uint64_t which, double seconds) {
    co_await engine::wait_real(seconds);
    // If toast 4 is replaced by toast 5 during the wait, 4 no longer equals the counter and the
    // newer toast keeps its full time.
    if (which == shown && isShow) Hide();
}

}  // namespace

void Init() {
    // The earlier handler is kept and called first, so other listeners of the clear event still
    // run.
    auto previous = states::OnClearToast;
    states::OnClearToast = [previous] {
        if (previous) previous();
        OnClearToast();
    };
    Bind();
    if (bound.tr) tool::HideLayout(*bound.tr);
    isInitialized = true;
}

void Show(const std::string& text, const std::string& type) {
    if (!isInitialized) Init();
    Bind();
    if (!bound.tr) return;
    if (bound.t) tool::SetLabel(*bound.t, text);
    tool::ShowLayout(*bound.tr);
    if (bound.anim) bound.anim->Play("show", -1, 0.0f);
    if (bound.btn) {
        if (type == "positive") bound.btn->SetColor(tool_color::get("toast_positive"));
        if (type == "negative") bound.btn->SetColor(tool_color::get("toast_negative"));
    }
    core_hooks::playSfx("toast");
    isShow = true;
    uint64_t which = ++shown;
    double seconds = VisibleSeconds();
    // Without a known length no wait is started, and the toast stays until tapped, cleared or
    // replaced.
    if (seconds > 0) HideWhenPlayed(which, seconds).Detach();
}

void Hide() {
    isShow = false;
    Bind();
    if (bound.t) bound.t->SetText("");
    if (bound.anim) bound.anim->Play("hide", -1, 0.0f);
    if (bound.tr) tool::HideLayout(*bound.tr);
}

void OnClearToast() {
    if (isShow) Hide();
}

}  // namespace qm::Toast

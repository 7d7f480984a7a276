/*
 * Keeps a toggle's on/off state, its graphic and its group in step. Clicks and code both end in
 * Set, which applies the group's rule, stores the state, updates the graphic, tells the group and
 * runs the listeners last. Joining a group or being enabled while on also tells the group.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) {
        Color t = g->stateTint();
        t.a = isOn_ ? 1.0f : 0.0f;
        g->SetStateTint(t);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = Ref<Graphic>(g);
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get()) old->Remove(*this);
    group_ = Ref<ToggleGroup>(g);
    if (g) {
        g->Add(*this);
        if (isOn_ && isActiveAndEnabled()) g->NotifyOn(*this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.Get();
    // The last toggle of a group stays on unless the group allows none.
    if (!on && g && !g->allowSwitchOff() && isActiveAndEnabled() && g->ActiveToggles().size() <= 1) return;
    // Stored before the group is told: with this toggle already on, the group counts two active
    // toggles, so the old one passes the last-one check above and can go off.
    isOn_ = on;
    ShowGraphic();
    if (on && g && isActiveAndEnabled()) g->NotifyOn(*this);
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.Get()) {
        g->Add(*this);
        if (isOn_) g->NotifyOn(*this);
    }
    ShowGraphic();
}

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    graphic_ = map.Map(graphic_);
    group_ = map.Map(group_);
    onValueChanged_.Remap(map);
}

}  // namespace engine::ui

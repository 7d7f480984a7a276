/*
 * Holds the toggles of a group and turns the others off when one comes on. Each is turned off
 * through Toggle::SetIsOn, so its listeners run too.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn() && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    bool old = allowSwitchOff_;
    // Lifted for the loop; otherwise Toggle::Set would refuse to turn the last active toggle off.
    allowSwitchOff_ = true;
    for (auto& r : std::vector<Ref<Toggle>>(toggles_))
        if (Toggle* t = r.Get()) t->SetIsOn(false);
    allowSwitchOff_ = old;
}

void ToggleGroup::NotifyOn(Toggle& toggle) {
    // Walks a copy, since listeners run by SetIsOn may add or remove toggles.
    for (auto& r : std::vector<Ref<Toggle>>(toggles_))
        if (Toggle* t = r.Get(); t && t != &toggle && t->isOn()) t->SetIsOn(false);
}

void ToggleGroup::Add(Toggle& toggle) {
    for (auto& r : toggles_)
        if (r.Get() == &toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Remove(Toggle& toggle) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& r) { return !r || r.Get() == &toggle; }),
                   toggles_.end());
}

}  // namespace engine::ui

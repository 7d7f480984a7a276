#pragma once

#include <vector>

#include "engine/Component.h"

// Keeps at most one of its toggles on. Toggles join by naming the group (Toggle::SetGroup).
namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    // The toggles of the group that are on, among enabled ones on active objects.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    void SetAllTogglesOff();

    // Called by Toggle.
    void NotifyOn(Toggle& toggle);
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

  private:
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui

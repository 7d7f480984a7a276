#pragma once

#include "engine/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

// An on/off control: a click flips it (within a group, turning one on turns the others
// off, and the last one on stays on unless the group allows switching off). Its graphic
// (the check mark) shows only while on. onValueChanged runs with the new state whenever it
// changes, also when code sets it (SetIsOnWithoutNotify stays quiet).
namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);
    UiEvent<bool>& onValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnCloned(const CloneMap& map) override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    UiEvent<bool> onValueChanged_;
};

}  // namespace engine::ui

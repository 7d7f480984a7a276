#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

// A control that runs its click listeners when pressed and released on it while
// interactable. A press that turns into a drag of something else (a scroll list) is no click.
namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
  public:
    UiEvent<>& onClick() { return onClick_; }

    void OnPointerClick(PointerEventData& e) override;
    void OnCloned(const CloneMap& map) override;

  private:
    UiEvent<> onClick_;
};

}  // namespace engine::ui

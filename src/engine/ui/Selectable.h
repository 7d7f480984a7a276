#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

// Base of the controls (Button, Toggle, InputField): an interactable flag, combined with the
// canvas groups above it, and a colour tint of its target graphic for the normal, pressed
// and disabled states. A press selects the control (see EventSystem::SetSelected).
namespace engine::ui {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    Selectable() = default;
    Selectable(const Selectable&) = default;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Its own flag, and no canvas group above forbids interaction; false while inactive.
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = Ref<Graphic>(g); }

    struct ColorBlock {
        Color normal{1, 1, 1, 1};
        Color pressed{0.784f, 0.784f, 0.784f, 1};
        Color disabled{0.784f, 0.784f, 0.784f, 0.502f};
    };
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    bool isPressed() const { return pressed_; }

    // Puts the state colour on the target graphic; the canvas walk calls it before drawing.
    void ApplyStateTint(bool groupsAllowInteraction);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

  protected:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    ColorBlock colors_;
    bool pressed_ = false;
};

}  // namespace engine::ui

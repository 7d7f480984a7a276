#pragma once

#include "engine/Component.h"

// Settings for a whole interface subtree: its opacity (multiplied into everything drawn
// below), whether its selectables take input and whether its graphics catch the pointer.
// A group with ignoreParentGroups starts afresh instead of combining with groups above it.
namespace engine::ui {

class CanvasGroup : public Component {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // Whether the groups on and above an object let its selectables take input.
    static bool AllowsInteraction(const GameObject& obj);

  private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui

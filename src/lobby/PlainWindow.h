#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace qm {

// A lobby panel under the interface root that only shows and hides. The panel is looked up
// on first use (and again after a scene rebuild replaced it) and hidden right away.
class PlainWindow {
  public:
    explicit PlainWindow(std::string path) : path_(std::move(path)) {}
    // The panel; null when the layout lacks it.
    engine::GameObject* tr();
    // Moves the panel to the origin and activates it, at once.
    void Show();
    // Moves the panel off screen and deactivates it, at once.
    void Hide();

  private:
    std::string path_;
    engine::Ref<engine::GameObject> panel_;
};

}  // namespace qm

#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace qm {

// A lobby panel under the interface root that only shows and hides (the account and the
// attendance windows). The panel is looked up on first use (and again after a scene rebuild
// replaced it) and hidden right away.
class PlainWindow {
  public:
    explicit PlainWindow(std::string path) : path_(std::move(path)) {}
    // The panel; null when the layout lacks it.
    engine::GameObject* tr();
    // Nothing to prepare; kept for the start-up order of the lobby windows.
    void Pre() {}
    // Moves the panel to the origin and activates it, sets isShow and clears isNew, at once.
    void Show();
    // Moves the panel off screen and deactivates it, and clears isShow, at once.
    void Hide();

    bool isShow = false;
    bool isNew = false;

  private:
    std::string path_;
    engine::Ref<engine::GameObject> panel_;
};

}  // namespace qm

#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace qm {

// The drawing half of the settings window, attached to its panel by the window's set-up:
// it keeps the parts of the panel that every redraw touches.
class Setting_ui : public engine::Component {
  public:
    // Finds the version row, the quit button and the system block of the panel, and under
    // the system block the music, effects, never-sleep and ad-stamp switch controls.
    void Pre();

    engine::Ref<engine::GameObject> trVersion, trQuit, trSystem;
    engine::Ref<engine::GameObject> trBtnBgm, trBtnSfx, trBtnSleep, trBtnAdStamp;
};

}  // namespace qm

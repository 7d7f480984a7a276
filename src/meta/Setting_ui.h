#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace qm {

// The drawing half of the settings window, attached to its panel by the window's set-up:
// it keeps the parts of the panel that every redraw touches and writes the labels in the
// interface language, the switch images from the stored switches and the coupon button.
class Setting_ui : public engine::Component {
  public:
    // Finds the version row, the quit button and the system block of the panel, and under
    // the system block the music, effects, never-sleep and ad-stamp switch controls.
    void Pre();
    // The same as SetUI.
    void Refresh();
    // Every label, then every switch image, then the coupon button. At once.
    void SetUI();
    // The coupon button "faq/btn_coupon" of the content is shown, labelled, exactly while the
    // application version read as a number is not above the coupon version.
    void SetUI_coupon();

    // The image of a switch control: its child "icon" shows "ui/btn_switch_on" or "_off".
    static void SetSwitch(engine::GameObject* control, bool on);
    void SetUI_bgm();
    void SetUI_sfx();
    void SetUI_sleep();
    void SetUI_adStamp(bool on);
    void SetUI_homeBtn(bool on);
    void SetUI_gridBtn(bool on);
    void SetUI_minimap(bool on);
    void SetUI_progressBar(bool on);
    void SetUI_damageNum(bool on);

    engine::Ref<engine::GameObject> trVersion, trQuit, trSystem;
    engine::Ref<engine::GameObject> trBtnBgm, trBtnSfx, trBtnSleep, trBtnAdStamp;

  private:
    engine::GameObject* SystemPart(const char* path);
};

}  // namespace qm

#pragma once

#include <functional>

#include "core/configs.h"
#include "engine/Statics.h"
#include "playerdata/StampCountdown.h"

// The advert countdown on the sweep recharge dialog's advert button (label: its child "t"):
// the cool-down "AD_CHARGE_SWEEP" of config_cooltime::charge_sweep, the one the dialog
// itself tests. Once it is over the dialog redraws its buttons. Sets itself up when it starts.
namespace qm {

class timer_leftTime_chargeSweep : public StampCountdown {
  public:
    // The dialog's redraw of its buttons, started, not awaited; set by the dialog.
    static inline std::function<void()> SetUI_btns;
    static inline const engine::StartValues startValues{SetUI_btns};

    void Start() override;
    int cooltime() const { return config_cooltime::charge_sweep; }

  protected:
    std::string stampKey() const override { return "AD_CHARGE_SWEEP"; }
    int stampCooltime() const override { return cooltime(); }
    void ActionAtZero() override;
};

}  // namespace qm

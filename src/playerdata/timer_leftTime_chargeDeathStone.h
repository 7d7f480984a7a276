#pragma once

#include <functional>

#include "engine/Statics.h"
#include "playerdata/StampCountdown.h"

// The advert countdown on the death-stone recharge dialog's advert button (label: its child
// "t"): the cool-down "AD_CHARGE_STONEDEATH" of 1800 s. Once it is over the dialog redraws
// the button. Sets itself up when it starts.
namespace qm {

class timer_leftTime_chargeDeathStone : public StampCountdown {
  public:
    // The dialog's advert cool-down in seconds.
    static constexpr int kCooltimeAd = 1800;
    // The dialog's redraw of its advert button, started, not awaited; set by the dialog.
    static inline std::function<void()> SetUI_btnAd;
    static inline const engine::StartValues startValues{SetUI_btnAd};

    void Start() override;
    int cooltime() const { return kCooltimeAd; }

  protected:
    std::string stampKey() const override { return "AD_CHARGE_STONEDEATH"; }
    int stampCooltime() const override { return cooltime(); }
    void ActionAtZero() override;
};

}  // namespace qm

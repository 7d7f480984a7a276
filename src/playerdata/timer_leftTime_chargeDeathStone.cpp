/*
 * Starts the countdown on its child label; at zero calls SetUI_btnAd, if set.
 */
#include "playerdata/timer_leftTime_chargeDeathStone.h"

namespace qm {

void timer_leftTime_chargeDeathStone::Start() {
    UseChildLabel();
    Begin();
}

void timer_leftTime_chargeDeathStone::ActionAtZero() {
    if (SetUI_btnAd) SetUI_btnAd();
}

}  // namespace qm

/*
 * Starts the countdown on its child label; at zero calls SetUI_btns, if set.
 */
#include "playerdata/timer_leftTime_chargeSweep.h"

namespace qm {

void timer_leftTime_chargeSweep::Start() {
    UseChildLabel();
    Begin();
}

void timer_leftTime_chargeSweep::ActionAtZero() {
    if (SetUI_btns) SetUI_btns();
}

}  // namespace qm

#include "battle/Fx_miss.h"
#include "battle/Types_battle.h"
#include "core/CameraWork.h"
#include "core/Grab_mouse.h"
#include "core/Grab_touch.h"
#include "core/TouchSensor1.h"
#include "core/TouchSensor_system.h"

namespace qm::GameTypes {

// The screen components a scene may carry (the battle adds its own by code), and the miss
// effect that hit templates name.
void RegisterBattle() {
    RegisterPlain<Fx_miss>("Fx_miss");
    RegisterPlain<CameraWork>("CameraWork");
    RegisterPlain<Grab_mouse>("Grab_mouse");
    RegisterPlain<Grab_touch>("Grab_touch");
    RegisterPlain<TouchSensor1>("TouchSensor1");
    RegisterPlain<TouchSensor_system>("TouchSensor_system");
}

}  // namespace qm::GameTypes

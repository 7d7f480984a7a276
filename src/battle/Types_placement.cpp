#include "battle/Battle_cancelArea_sensor.h"
#include "battle/Battle_touch_sensor.h"
#include "core/GameTypes.h"

namespace qm::GameTypes {

void RegisterPlacement() {
    RegisterPlain<Battle_touch_sensor>("Battle_touch_sensor");
    RegisterPlain<Battle_cancelArea_sensor>("Battle_cancelArea_sensor");
}

}  // namespace qm::GameTypes

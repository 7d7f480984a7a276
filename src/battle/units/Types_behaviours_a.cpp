#include "battle/Types_battle.h"
#include "battle/units/Unit_lifetower_frostStone.h"
#include "battle/units/Unit_lifetower_hotHeart.h"
#include "battle/units/Unit_lifetower_lightCrystal.h"
#include "battle/units/Unit_lifetower_timeTower.h"

namespace qm::GameTypes {

// Life-tower templates may carry their behaviour already (the set-up then adds none); the
// unit behaviours are added by code at placement and are named by no file.
void RegisterBehavioursA() {
    RegisterPlain<Unit_lifetower_lightCrystal>("Unit_lifetower_lightCrystal");
    RegisterPlain<Unit_lifetower_hotHeart>("Unit_lifetower_hotHeart");
    RegisterPlain<Unit_lifetower_frostStone>("Unit_lifetower_frostStone");
    RegisterPlain<Unit_lifetower_timeTower>("Unit_lifetower_timeTower");
}

}  // namespace qm::GameTypes

#include "battle/units/UnitBehaviours.h"

namespace qm::UnitBehaviours {

bool Add_unit_behaviour_b(engine::GameObject&, int) { return false; }

}  // namespace qm::UnitBehaviours

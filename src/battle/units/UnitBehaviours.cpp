#include "battle/units/UnitBehaviours.h"

namespace qm::UnitBehaviours {

void Add_unit_behaviour(engine::GameObject&, int) {}
bool isObstacle(int) { return false; }
void Add_lifetower_behaviour(engine::GameObject&, int) {}

}  // namespace qm::UnitBehaviours

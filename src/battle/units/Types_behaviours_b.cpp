/*
 * Defines the second behaviour registration step, whose body registers no types.
 */
#include "battle/Types_battle.h"

namespace qm::GameTypes {

void RegisterBehavioursB() {}

}  // namespace qm::GameTypes

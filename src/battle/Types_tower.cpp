/*
 * Adds no component names; RegisterTower has an empty body.
 */
#include "battle/Types_battle.h"

namespace qm::GameTypes {

void RegisterTower() {}

}  // namespace qm::GameTypes

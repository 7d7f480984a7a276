/*
 * Adds no component names; RegisterDialogs has an empty body.
 */
#include "battle/Types_battle.h"

namespace qm::GameTypes {

void RegisterDialogs() {}

}  // namespace qm::GameTypes

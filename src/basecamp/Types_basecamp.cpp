/*
 * Gives the base camp's registration hook a body that registers nothing.
 */
#include "basecamp/Types_basecamp.h"

namespace qm::GameTypes {

void RegisterBasecamp() {}

}  // namespace qm::GameTypes

#include "battle/Types_battle.h"

namespace qm::GameTypes {

// The deck, placement and placed-unit components are all added by code (the battle start adds
// the two sensors); no layout or template file names them.
void RegisterPlacement() {}

}  // namespace qm::GameTypes

#include "core/GameTypes.h"

namespace qm::GameTypes {

void RegisterEnemies() {}

}  // namespace qm::GameTypes

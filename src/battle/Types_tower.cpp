#include "core/GameTypes.h"

namespace qm::GameTypes {

void RegisterTower() {}

}  // namespace qm::GameTypes

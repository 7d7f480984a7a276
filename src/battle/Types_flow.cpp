#include "core/GameTypes.h"

namespace qm::GameTypes {

void RegisterBattle() {}

}  // namespace qm::GameTypes

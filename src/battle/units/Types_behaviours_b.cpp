#include "core/GameTypes.h"

namespace qm::GameTypes {

void RegisterBehavioursB() {}

}  // namespace qm::GameTypes

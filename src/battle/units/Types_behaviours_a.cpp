#include "core/GameTypes.h"

namespace qm::GameTypes {

void RegisterBehavioursA() {}

}  // namespace qm::GameTypes

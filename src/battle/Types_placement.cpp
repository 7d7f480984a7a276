#include "core/GameTypes.h"

namespace qm::GameTypes {

void RegisterPlacement() {}

}  // namespace qm::GameTypes

#include "core/GameTypes.h"

namespace qm::GameTypes {

void RegisterDialogs() {}

}  // namespace qm::GameTypes

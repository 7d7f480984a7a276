#include "core/GameTypes.h"

namespace qm::GameTypes {

void RegisterBasecamp() {}

}  // namespace qm::GameTypes

#include "core/GameTypes.h"

namespace qm::GameTypes {

void RegisterShop() {}

}  // namespace qm::GameTypes

#include "core/GameTypes.h"
#include "core/Identifier_trShoot.h"

namespace qm::GameTypes {

void RegisterCore() {
    RegisterPlain<Identifier_trShoot>("Identifier_trShoot");
}

}  // namespace qm::GameTypes

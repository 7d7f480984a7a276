/*
 * Runs the registration function of each component group in one fixed sequence, so boot needs a
 * single call.
 */
#include "core/GameTypes.h"

namespace qm::GameTypes {

void RegisterAll() {
    RegisterCore();
    RegisterBattle();
    RegisterDialogs();
    RegisterPlacement();
    RegisterTower();
    RegisterEnemies();
    RegisterBehavioursA();
    RegisterBehavioursB();
    RegisterShop();
    RegisterBasecamp();
}

}  // namespace qm::GameTypes

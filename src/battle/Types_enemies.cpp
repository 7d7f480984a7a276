#include "battle/Enemies.h"
#include "battle/Enemy.h"
#include "battle/Enemy_buff_cloaking.h"
#include "battle/Enemy_buff_fast.h"
#include "battle/Enemy_buff_slow.h"
#include "battle/Enemy_buff_stun.h"
#include "battle/Types_battle.h"

namespace qm::GameTypes {

// The enemy side's components are added by code (the spawners, the enemy's set-up, the
// behaviours that slow or stun); these names let a layout or console file name them too.
void RegisterEnemies() {
    RegisterPlain<Enemies>("Enemies");
    RegisterPlain<Enemy>("Enemy");
    RegisterPlain<Enemy_buff_slow>("Enemy_buff_slow");
    RegisterPlain<Enemy_buff_fast>("Enemy_buff_fast");
    RegisterPlain<Enemy_buff_stun>("Enemy_buff_stun");
    RegisterPlain<Enemy_buff_cloaking>("Enemy_buff_cloaking");
}

}  // namespace qm::GameTypes

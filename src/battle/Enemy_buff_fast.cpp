/*
 * Hands the burst to the shared speed clock and, at its end, clears the share before the enemy
 * recomputes its speed.
 */
#include "battle/Enemy_buff_fast.h"

#include "battle/Enemy.h"

namespace qm {

void Enemy_buff_fast::Init(float buff_amount_, float duration_) {
    Begin_speed(buff_amount_, duration_);
}

void Enemy_buff_fast::OnEnd() {
    buff_amount = 0;
    if (Enemy* e = enemy()) e->Set_speed();
}

}  // namespace qm

/*
 * Stores the share and starts the clock before Set_speed, so the enemy recomputes with the new
 * values in place.
 */
#include "battle/Enemy_buff_speed.h"

#include "battle/Enemy.h"

namespace qm {

void Enemy_buff_speed::Stop() {
    Finish();
}

void Enemy_buff_speed::Begin_speed(float buff_amount_, float duration_) {
    buff_amount = buff_amount_;
    Begin(duration_);
    if (Enemy* e = enemy()) e->Set_speed();
}

}  // namespace qm

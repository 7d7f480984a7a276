/*
 * Turns the enemy's cloaking state and the bar's icon on in Init and back off in OnEnd, skipping
 * either one whose component is not found.
 */
#include "battle/Enemy_buff_cloaking.h"

#include "battle/Enemy.h"
#include "battle/Enemy_progress_hp.h"

namespace qm {

void Enemy_buff_cloaking::Init(float duration_) {
    Begin(duration_);
    if (Enemy* e = enemy()) e->Set_cloaking(true);
    if (Enemy_progress_hp* b = bar()) b->Show_cloaking(true);
}

void Enemy_buff_cloaking::Set_duration(float duration_) {
    // A value already below timer ends the cloak at the next Update.
    duration = duration_;
}

void Enemy_buff_cloaking::OnEnd() {
    if (Enemy* e = enemy()) e->Set_cloaking(false);
    if (Enemy_progress_hp* b = bar()) b->Show_cloaking(false);
}

}  // namespace qm

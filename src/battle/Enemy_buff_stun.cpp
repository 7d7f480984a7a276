/*
 * Stops the enemy and shows the icon in Init, then undoes both in OnEnd when the base clock runs
 * out.
 */
#include "battle/Enemy_buff_stun.h"

#include "battle/Enemy.h"
#include "battle/Enemy_progress_hp.h"
#include "core/tool.h"

namespace qm {

void Enemy_buff_stun::Init(float duration_) {
    tool::tshow("STUN DURATION : " + tool::StrF2(duration_));
    Begin(duration_);
    if (Enemy* e = enemy()) e->Set_stun(true);
    if (Enemy_progress_hp* b = bar()) b->Show_buffStun(true);
}

void Enemy_buff_stun::Set_duration(float duration_) {
    // Since timer is kept, going from 3 to 5 seconds after 2 have passed leaves 3 to run.
    duration = duration_;
}

void Enemy_buff_stun::OnEnd() {
    if (Enemy* e = enemy()) e->Set_stun(false);
    if (Enemy_progress_hp* b = bar()) b->Show_buffStun(false);
}

}  // namespace qm

#include "battle/Enemy_buff_slow.h"

#include "battle/Enemy.h"
#include "battle/Enemy_progress_hp.h"
#include "core/tool.h"
#include "engine/GameObject.h"

namespace qm {

void Enemy_buff_slow::Init(float buff_amount_, float duration_) {
    tool::tshow("SLOW AMOUNT : " + tool::StrF2(buff_amount_) + " DURATION : " + tool::StrF2(duration_));
    Begin_speed(buff_amount_, duration_);
    if (Enemy_progress_hp* b = bar()) b->Show_buffSlow(true);
}

void Enemy_buff_slow::OnEnd() {
    buff_amount = 0;
    // The icon stays while another swamp still slows the enemy. Slows that have ended but
    // wait for their removal do not count, or the last two ending together would leave the
    // icon on for good.
    bool another = false;
    for (const Enemy_buff_slow* s : gameObject().GetComponents<Enemy_buff_slow>())
        if (s != this && s->isTimer) another = true;
    if (!another)
        if (Enemy_progress_hp* b = bar()) b->Show_buffSlow(false);
    if (Enemy* e = enemy()) e->Set_speed();
}

}  // namespace qm

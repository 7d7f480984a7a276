#include "battle/Enemy_buff_stun.h"

namespace qm {

void Enemy_buff_stun::Init(float d) { duration = d; }
void Enemy_buff_stun::Set_duration(float d) { duration = d; }

}  // namespace qm

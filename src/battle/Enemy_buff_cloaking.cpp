#include "battle/Enemy_buff_cloaking.h"

namespace qm {

void Enemy_buff_cloaking::Init(float d) { duration = d; }
void Enemy_buff_cloaking::Set_duration(float d) { duration = d; }

}  // namespace qm

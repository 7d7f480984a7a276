#include "battle/Enemy_buff_fast.h"

namespace qm {

void Enemy_buff_fast::Init(float a, float d) { buff_amount = a; duration = d; }
void Enemy_buff_fast::Stop() {}

}  // namespace qm

#include "battle/Enemy_buff_slow.h"

namespace qm {

void Enemy_buff_slow::Init(float a, float d) { buff_amount = a; duration = d; }
void Enemy_buff_slow::Stop() {}

}  // namespace qm

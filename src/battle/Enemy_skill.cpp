#include "battle/Enemy_skill.h"

namespace qm {

void Enemy_skill::Init(Enemy&) {}

}  // namespace qm

#include "battle/Unit_mover.h"

namespace qm {

void Unit_mover::Init(Unit&) {}
void Unit_mover::MoveTo(float, float) {}

}  // namespace qm

#include "battle/Unit_progress_coolAtk.h"

namespace qm {

void Unit_progress_coolAtk::Init(Unit&) {}
void Unit_progress_coolAtk::SetUI_bar(float) {}

}  // namespace qm

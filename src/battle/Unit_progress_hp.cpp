#include "battle/Unit_progress_hp.h"

namespace qm {

void Unit_progress_hp::Init(Unit&) {}
void Unit_progress_hp::SetUI_bar(float) {}

}  // namespace qm

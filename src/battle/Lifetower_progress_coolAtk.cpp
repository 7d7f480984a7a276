#include "battle/Lifetower_progress_coolAtk.h"

namespace qm {

void Lifetower_progress_coolAtk::Init(Lifetower&) {}
void Lifetower_progress_coolAtk::SetUI_bar(float) {}

}  // namespace qm

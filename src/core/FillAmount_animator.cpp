#include "core/FillAmount_animator.h"

namespace qm {

void FillAmount_animator::Init(engine::ui::Image&, float, float) {}
void FillAmount_animator::Stop() {}

}  // namespace qm

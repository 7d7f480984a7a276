#include "battle/Unit.h"

namespace qm {

void Unit::Init(int iId) { unique_id = iId; }
void Unit::Show_range(bool) {}
void Unit::Show_selector(bool) {}
void Unit::MoveTo(float, float) {}
void Unit::TakeDamage(float) {}
void Unit::Die() {}
void Unit::OnDestroy() {}

}  // namespace qm

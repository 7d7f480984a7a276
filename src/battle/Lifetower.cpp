#include "battle/Lifetower.h"

namespace qm {

void Lifetower::Init(int id) { tower_id = id; }
void Lifetower::Set_selector() {}
void Lifetower::Set_unselect() {}
void Lifetower::Show_range(bool) {}
void Lifetower::OnDestroy() {}

}  // namespace qm

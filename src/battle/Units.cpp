#include "battle/Units.h"

namespace qm::Units {

void Init() {}
void End() {}
void Add_unit(int, Unit&) {}
void Remove_unit(int) {}
void Start_wave() {}
void Set_select_unit(int) {}
void Unselect_all() {}
void Unselect_units_all() {}
void MoveTo(float, float) {}
void Set_target(Enemy&) {}

}  // namespace qm::Units

namespace qm {

void Battle_touch_sensor::Update() {}

}  // namespace qm

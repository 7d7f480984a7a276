#include "battle/Battle_expPoint.h"

namespace qm::Battle_expPoint {

void Init() {}
void SetUI() {}
void Increase_exp(float) {}
void Decrease_expPoint(int, const std::function<void(bool)>& callback) { callback(false); }

}  // namespace qm::Battle_expPoint

#pragma once

#include <functional>

// The battle's experience economy: experience fills a bar, a full bar gives one point, and
// points pay for placements and upgrade cards. State lives in Battle (exp, exp_point, ...).
namespace qm::Battle_expPoint {

void Init();
void SetUI();
void Increase_exp(float exp);
// Spends `price` points when there are enough; callback(true) when spent, false otherwise,
// before the function returns.
void Decrease_expPoint(int price, const std::function<void(bool)>& callback);

}  // namespace qm::Battle_expPoint

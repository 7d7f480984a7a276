#pragma once

#include <functional>

namespace engine::ui {
class Image;
}

// The battle's experience economy: experience fills a bar, a full bar gives one point, and
// points pay for placements and upgrade cards. The counters live in Battle (exp, exp_point,
// exp_point_max, exp_max); this module keeps them and their display, ten stones and a bar
// under "top/exp_point" of the battle display. Bound on first use.
namespace qm::Battle_expPoint {

// The experience one more point needs at the points held: 20 × exp_point + 20.
float exp_max();
// Battle start, after the starting points are set: bar empty, one bonus point, redraw.
void Init();
// Lights one stone per point held (at most ten) and eases the bar to exp / exp_max over
// 1.5 s, replacing a bar animation still running.
void SetUI();
// Adds experience: ignored at 10 points or more; a full bar gives one point (at most one per
// call; the rest stays in exp). Redraws the upgrade panel's cards or the deck's.
void Increase_exp(float exp);
// Spends `price` points when there are enough; callback(true) when spent, false otherwise,
// before the function returns.
void Decrease_expPoint(int price, const std::function<void(bool)>& callback);
// The bar image, or null when the display has none.
engine::ui::Image* imgExp_bar();

}  // namespace qm::Battle_expPoint

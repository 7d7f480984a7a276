#include "battle/Battle.h"

namespace qm::Battle {

void Begin(std::string_view, int) {}
void Set_speed(int speed) { selected_speed = speed; }
void Press_speed() {}
void Press_focus_base() {}
void Press_grid() {}
void Press_setting() {}
void Show_msg(bool) {}
void SetUI_enemyCount() {}
void Show_deck() {}
void Show_upgradeBtns(Unit&) {}
void Show_upgradeBtns_lifeTower(Lifetower&) {}
void SetUI_record(float) {}
void Pause() { isPause = true; }
void Clear() {}
void Defeat() {}
void GiveUp() {}
engine::Task<void> End(std::string) { co_return; }

}  // namespace qm::Battle

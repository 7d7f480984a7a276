#pragma once

#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine::ui {
class Text;
}
namespace qm {
class TimerBattle;
class Unit;
class Lifetower;
}  // namespace qm

// The battle controller: starts one stage from the stage map, runs its HUD (speed, grid,
// base focus, settings, start message, enemy counter, infinite record) and ends it once, by
// clear, defeat or give-up, with its tear-down. A static module; its set-up runs on first use.
// Its state is read by the whole battle; only the functions named beside a field change it.
namespace qm::Battle {

inline std::string map_name;        // map type in play ("general", "tiny", ...)
inline int stage_id = 0;            // stage in play
inline bool isPause = false;        // set by the first clear, defeat or confirmed give-up
inline bool isStartedWave = false;  // set by the first placement, cleared by End
inline bool isFloating = false;     // a deck card is lifted
inline float exp = 0;               // experience towards the next point
inline int exp_point = 0;           // spendable points
inline int exp_point_max = 10;
inline float exp_max = 0;           // experience one point needs
inline int selected_speed = 1;
inline engine::Ref<TimerBattle> timer_battle;  // the battle clock on the service host

// Starts the battle of a map type and stage (called by the stage map after it hid itself).
void Begin(std::string_view map_name, int stage_id);
void Set_speed(int speed);
void Press_speed();
void Press_focus_base();
void Press_grid();
void Press_setting();
// The start message: shown at the start, hidden by the first lift and the first wave.
void Show_msg(bool b);
void SetUI_enemyCount();
void Show_deck();
void Show_upgradeBtns(Unit& unit);
void Show_upgradeBtns_lifeTower(Lifetower& lifetower);
// The record row of the infinite map, every frame, with the battle clock's seconds.
void SetUI_record(float record_sec);
void Pause();
// Each runs once per battle (guarded by isPause); the work goes on in the background.
void Clear();
void Defeat();
void GiveUp();
// The tear-down; type "" after a clear or defeat, "giveup" after a give-up.
engine::Task<void> End(std::string type);

// The wave labels of the HUD, written by the wave controller: the wave ("3 / 10", "Final")
// and the seconds left in the wave's last 15 s ("" otherwise). Found by Begin.
inline engine::Ref<engine::ui::Text> t_wave;
inline engine::Ref<engine::ui::Text> t_waveLeftTime;

}  // namespace qm::Battle

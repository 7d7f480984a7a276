#pragma once

#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/Statics.h"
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
// clear, defeat or give-up, with its tear-down. A static module; its set-up (the HUD handles,
// the buttons) runs on first use. Its state is read by the whole battle; only the functions
// named beside a field change it.
namespace qm::Battle {

inline std::string map_name;        // map type in play ("general", "tiny", ...)
inline int stage_id = 0;            // stage in play
inline bool isPause = false;        // set by the first clear, defeat or confirmed give-up
inline bool isStartedWave = false;  // set by the first placement, cleared by End
inline bool isFloating = false;     // a deck card is lifted
inline float exp = 0;               // experience towards the next point
inline int exp_point = 0;           // spendable points
inline int exp_point_max = 10;
inline float exp_max = 0;  // experience one point needs: 20 × exp_point + 20 (Begin sets it)
inline int selected_speed = 1;
inline engine::Ref<TimerBattle> timer_battle;  // the battle clock on the service host

// Starts the battle of a map type and stage (called by the stage map after it hid itself):
// map, life tower, deck, HUD, service components, music, tutorials and the camera glide to
// the tower. At once.
void Begin(std::string_view map_name, int stage_id);
// 1, 2 or 3 selects that time-speed preset and its button icon; other values change no preset.
void Set_speed(int speed);
// The speed button: 1x → 2x → 3x → 1x.
void Press_speed();
// Glides the camera to the life tower.
void Press_focus_base();
// Shows or hides the map's placement grid.
void Press_grid();
void Press_setting();
// The start message: shown at the start, hidden by the first lift and the first wave; either
// way the points and the cards are redrawn.
void Show_msg(bool b);
// The enemy counter: the live enemies, empty at none.
void SetUI_enemyCount();
// The deck panel in place of the upgrade panel.
void Show_deck();
void Show_upgradeBtns(Unit& unit);
void Show_upgradeBtns_lifeTower(Lifetower& lifetower);
// The record row of the infinite map, every frame, with the battle clock's seconds.
void SetUI_record(float record_sec);
void Pause();
// Each runs once per battle (guarded by isPause); the work goes on in the background.
void Clear();
void Defeat();
// Music off and the give-up confirmation; confirming runs Process_giveup.
void GiveUp();
// The confirmed give-up: ends the battle and shows the stage map again; nothing when the battle
// is already ending.
engine::Task<void> Process_giveup();
// The tear-down; type "" after a clear or defeat, "giveup" after a give-up. Every removal
// tolerates a missing part, so it also ends a battle whose start did not complete.
engine::Task<void> End(std::string type);
// The whole game seconds of the battle clock (truncated), 0 when no unit was ever placed.
int RecordSeconds();

// The wave labels of the HUD, written by the wave controller: the wave ("3 / 10", "Final")
// and the seconds left in the wave's last 15 s ("" otherwise). Found by Begin.
inline engine::Ref<engine::ui::Text> t_wave;
inline engine::Ref<engine::ui::Text> t_waveLeftTime;
inline const engine::StartValues startValues{
    map_name,      stage_id, isPause,        isStartedWave, isFloating, exp,           exp_point,
    exp_point_max, exp_max,  selected_speed, timer_battle,  t_wave,     t_waveLeftTime};

}  // namespace qm::Battle

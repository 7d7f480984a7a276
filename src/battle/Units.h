#pragma once

#include <map>
#include <vector>

#include "battle/Battle_touch_sensor.h"
#include "engine/Ref.h"
#include "engine/Statics.h"

namespace qm {
class Unit;
class Enemy;
}  // namespace qm

// The registry of the battle's placed units, their selection and move orders, and the first
// placement's start of the battle clock and (2 s of real time later) the waves. A static
// module, emptied at every battle start and end.
namespace qm::Units {

inline std::map<int, engine::Ref<Unit>> data;  // runtime id -> unit
inline std::vector<int> selected;              // selected runtime ids, in selection order
inline const engine::StartValues startValues{data, selected};
// The same two under their longer names.
inline std::map<int, engine::Ref<Unit>>& units = data;
inline std::vector<int>& selected_units = selected;

// Whether any unit is selected.
bool isSelectedUnit();
// Empties the registry (battle start).
void Init();
// Empties the registry, removes the battle clock and cancels a waves' start that is still
// waiting (tear-down, before the deck's End).
void End();
// Destroys every registered unit's object (end of the frame), gives their ids back and
// empties the registry and the selection.
void Clear_data();
// Registers a unit; the first of a battle starts the battle clock and arms the waves' start
// 2 s of real time later.
void Add_unit(int unique_id, Unit& unit);
// Unregisters a unit, sends the enemies back to the base and gives its id back.
void Remove_unit(int unique_id);
// The waves' start, run once by the delayed call of the first placement.
void Start_wave();
// A tap on a unit: toggles its selection (alone unless multiple selection is on) and
// opens the upgrade panel for it or shows the deck.
void Set_select_unit(int uId);
// Every unit's marker off and the life tower deselected; the selection emptied.
void Unselect_all();
// The same, leaving the life tower alone.
void Unselect_units_all();
// Move orders for every selected unit, in selection order (world point).
void MoveTo(float x, float y);
// A tap on an enemy: only a debug line.
void Set_target(Enemy& enemy);

}  // namespace qm::Units

#pragma once

#include <map>
#include <vector>

#include "engine/Ref.h"

namespace qm {
class Unit;
class Enemy;
}  // namespace qm

// The registry of placed units, their selection and move orders, and the first placement's
// start of the waves and the battle clock.
namespace qm::Units {

inline std::map<int, engine::Ref<Unit>> data;  // runtime id -> unit
inline std::vector<int> selected;              // selected runtime ids, in selection order

void Init();
void End();
void Add_unit(int unique_id, Unit& unit);
void Remove_unit(int unique_id);
void Start_wave();
void Set_select_unit(int uId);
void Unselect_all();
void Unselect_units_all();
void MoveTo(float x, float y);
void Set_target(Enemy& enemy);

}  // namespace qm::Units

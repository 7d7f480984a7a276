#pragma once

#include <map>
#include <vector>

#include "engine/Component.h"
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

namespace qm {

// The battle's tap sensor: a tap on the map selects a unit or the life tower, or moves the
// selected soldiers; on the service host for one battle.
class Battle_touch_sensor : public engine::Component {
  public:
    void Update() override;
};

}  // namespace qm

#pragma once

#include <utility>
#include <vector>

#include "battle/units/Unit_tower_swamp_collider_collector.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
}

namespace qm {

class Unit;
class Enemy;
class Enemy_buff_slow;
class Unit_tower_swamp_collider_collector;

// The swamp (unit 23): enemies walk onto it (it carves no obstacle), and every targetable
// enemy wading through its area "col_slow" carries a slow buff of the unit's
// enemy_slow_amount from its entry to its exit. It has no cooldown; it works only through the
// trigger notifications of its area. When the swamp goes (death, removal, tear-down) the slows
// it gave to enemies still inside end with it.
class Unit_tower_swamp : public engine::Component {
  public:
    void Start() override;
    void OnDestroy() override;

    // Gives a targetable enemy a new slow buff of enemy_slow_amount for as long as it stays.
    void Set_speed_slow(Enemy& enemy);
    // Ends the slow buff this swamp gave the enemy on its latest entry (others stay).
    void Set_speed_normal(Enemy& enemy);

    float enemy_slow_amount() const;

    bool isActive = false;
    engine::Ref<Unit> unit;
    engine::Ref<Unit_tower_swamp_collider_collector> collector;
    // The slow each enemy got from this swamp on its latest entry.
    std::vector<std::pair<engine::Ref<Enemy>, engine::Ref<Enemy_buff_slow>>> given;

  protected:
    // Adds this kind's collector to the area object.
    virtual Unit_tower_swamp_collider_collector& Add_collector(engine::GameObject& area);
};

}  // namespace qm

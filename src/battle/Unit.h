#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace qm {

class Unit_stat;

// A placed unit of the battle: its registry entry, stats, bars, behaviour, obstacles and
// selection. Added by the placement to the unit's object under "layout/ally".
class Unit : public engine::Component {
  public:
    void Init(int iId);
    void Show_range(bool b);
    void Show_selector(bool b);
    void MoveTo(float x, float y);
    void TakeDamage(float damage);
    void Die();
    void OnDestroy() override;

    int item_id = -1;   // the unit id (sheet row)
    int unique_id = -1; // the runtime id from UniqueIds
    bool isDead = false;
    engine::Ref<Unit_stat> stat;
};

}  // namespace qm

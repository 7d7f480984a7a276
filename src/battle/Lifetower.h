#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace qm {

class Lifetower_stat;

// The life tower at the map's base: its behaviour, stats, cooldown bar, range and selection.
class Lifetower : public engine::Component {
  public:
    void Init(int tower_id);
    void Set_selector();
    void Set_unselect();
    void Show_range(bool b);
    void OnDestroy() override;

    int tower_id = -1;
    bool isSelected = false;
    engine::Ref<Lifetower_stat> stat;
};

}  // namespace qm

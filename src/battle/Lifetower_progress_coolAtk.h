#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace qm {

class Lifetower;

// The cooldown bar over the life tower; its behaviour writes the progress 0..1 every frame.
class Lifetower_progress_coolAtk : public engine::Component {
  public:
    void Init(Lifetower& lifetower);
    void SetUI_bar(float amount);
    engine::Ref<Lifetower> lifetower;
};

}  // namespace qm

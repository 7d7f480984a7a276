#pragma once

#include "engine/Component.h"

namespace qm {

// A timed fast buff on an enemy's object; the caller adds the component first.
class Enemy_buff_fast : public engine::Component {
  public:
    void Init(float buff_amount, float duration);
    void Stop();

    float buff_amount = 0;
    float duration = 0;
    float timer = 0;
};

}  // namespace qm

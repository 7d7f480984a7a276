#pragma once

#include "engine/Component.h"

namespace qm {

// A timed stun buff on an enemy's object; the caller adds the component first.
class Enemy_buff_stun : public engine::Component {
  public:
    void Init(float duration);
    void Set_duration(float duration);

    float duration = 0;
    float timer = 0;
};

}  // namespace qm

#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace qm {

// Operations an asset's animations call: caches the object's animator on its start, removes
// its object (PutToPool) or returns the animator to its idle state (Set_idle).
class AnimTrigger : public engine::Component {
  public:
    void Start() override;
    // Removes the object at the end of the frame.
    void PutToPool();
    // Sets the integer parameter "stateId" to 0 and plays "idle", at once.
    void Set_idle();

    engine::Ref<engine::anim::Animator> anim;
};

}  // namespace qm

#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/anim/Animator.h"

namespace qm {

// One camera shake, added by the splash hits of exploding bullets to the camera rig
// "cam_root": on its start it plays the "shake" state of the first animator of the rig from
// the beginning at speed 1, waits 0.7 s of game time, disables that animator and removes
// itself. Several may run; each disables the shared animator at the end of its own 0.7 s.
class ShakeCamera : public engine::Component {
  public:
    static constexpr double kDuration = 0.7;

    void Start() override;

    engine::Ref<engine::anim::Animator> anim;

  private:
    engine::Task<void> Shake();
};

}  // namespace qm

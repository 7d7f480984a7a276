/*
 * Start looks up the animator and starts a routine that does the rest across a timed wait; without
 * an animator it still waits, then removes the component.
 */
#include "core/ShakeCamera.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace qm {

void ShakeCamera::Start() {
    anim = gameObject().GetComponentInChildren<engine::anim::Animator>(true);
    StartRoutine(Shake());
}

engine::Task<void> ShakeCamera::Shake() {
    if (anim) {
        anim->SetSpeed(1);
        anim->SetEnabled(true);
        anim->Play("shake", -1, 0);
    }
    co_await engine::wait_game(kDuration);
    if (anim) anim->SetEnabled(false);
    engine::Destroy(*this);
}

}  // namespace qm

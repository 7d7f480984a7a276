/*
 * Gives animations simple operations on their own object.
 */
#include "core/AnimTrigger.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace qm {

void AnimTrigger::Start() {
    anim = gameObject().GetComponent<engine::anim::Animator>();
}

void AnimTrigger::PutToPool() {
    engine::Destroy(gameObject());
}

void AnimTrigger::Set_idle() {
    // Covers a call that comes before Start has cached the animator.
    if (!anim) anim = gameObject().GetComponent<engine::anim::Animator>();
    if (!anim) return;
    anim->SetInteger("stateId", 0);
    anim->Play("idle");
}

}  // namespace qm

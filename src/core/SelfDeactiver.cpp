/*
 * Init arms a count that Update advances; Stop ends it, called from Update or directly.
 */
#include "core/SelfDeactiver.h"

#include "core/states.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {

void SelfDeactiver::Init(float seconds) {
    duration = seconds;
    timer = 0;
    isTimer = true;
}

void SelfDeactiver::Stop() {
    isTimer = false;
    timer = 0;
    gameObject().SetActive(false);
    // Only the component goes; the object stays, inactive, and can be activated again.
    engine::Destroy(*this);
}

void SelfDeactiver::Update() {
    if (!isTimer || !states::isIngamePlay) return;
    timer += static_cast<float>(engine::Time::deltaTime());
    if (timer > duration) Stop();
}

}  // namespace qm

/*
 * Init arms the count, and calling it again before the end restarts it from 0; Update advances it
 * and removes the object.
 */
#include "core/SelfHider.h"

#include "core/states.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {

void SelfHider::Init(float seconds) {
    duration = seconds;
    timer = 0;
    isTimer = true;
}

void SelfHider::Update() {
    if (!isTimer || !states::isIngamePlay) return;
    timer += static_cast<float>(engine::Time::deltaTime());
    if (timer <= duration) return;
    isTimer = false;
    engine::Destroy(gameObject());
}

}  // namespace qm

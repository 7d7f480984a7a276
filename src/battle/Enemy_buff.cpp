/*
 * Runs one clock in two phases: Update counts timer up past duration, Finish calls OnEnd, then
 * Update counts removeTimer_ down until the component is destroyed.
 */
#include "battle/Enemy_buff.h"

#include "battle/Enemy.h"
#include "battle/Enemy_progress_hp.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {

void Enemy_buff::Begin(float duration_) {
    timer = 0;
    duration = duration_;
    isTimer = true;
    removeTimer_ = -1;
}

void Enemy_buff::Finish() {
    if (!isTimer) return;
    // Cleared before OnEnd, so a Finish called from there returns at once.
    isTimer = false;
    OnEnd();
    // An OnEnd that destroys the component leaves no removal to schedule.
    if (IsBeingDestroyed()) return;
    removeTimer_ = RemoveDelay();
    if (removeTimer_ <= 0) engine::Destroy(*this);
}

void Enemy_buff::Update() {
    float dt = static_cast<float>(engine::Time::deltaTime());
    if (isTimer) {
        timer += dt;
        // The test is strict: with duration 2 and steps of 0.5, the buff ends at timer 2.5, not at
        // 2.
        if (duration < timer) Finish();
        return;
    }
    if (removeTimer_ >= 0 && !IsBeingDestroyed()) {
        removeTimer_ -= dt;
        if (removeTimer_ <= 0) engine::Destroy(*this);
    }
}

Enemy* Enemy_buff::enemy() const {
    return gameObject().GetComponent<Enemy>();
}

Enemy_progress_hp* Enemy_buff::bar() const {
    return gameObject().GetComponent<Enemy_progress_hp>();
}

}  // namespace qm

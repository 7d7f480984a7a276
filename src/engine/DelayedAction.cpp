/*
 * Runs the wait as a routine on the host's component: Run starts it at once on an active host,
 * else OnEnable does. launched_ keeps it from starting twice and is not reset, so enabling again
 * restarts nothing.
 */
#include "engine/DelayedAction.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

DelayedAction& DelayedAction::Run(GameObject& host, double seconds, TimeKind kind,
                                  std::function<void()> action) {
    // If OnEnable runs inside this call, pending_ is still false and it starts nothing.
    auto& d = host.AddComponent<DelayedAction>();
    d.seconds_ = seconds;
    d.kind_ = kind;
    d.action_ = std::move(action);
    d.pending_ = true;
    if (host.activeInHierarchy() && !d.launched_) {
        d.launched_ = true;
        d.StartRoutine(d.Wait());
    }
    return d;
}

void DelayedAction::OnEnable() {
    // Added to an inactive object: the wait begins when it becomes active.
    if (pending_ && !launched_ && action_) {
        launched_ = true;
        StartRoutine(Wait());
    }
}

void DelayedAction::Cancel() {
    pending_ = false;
    StopAllRoutines();
    Destroy(*this);
}

Task<void> DelayedAction::Wait() {
    if (kind_ == TimeKind::Real)
        co_await wait_real(seconds_);
    else
        co_await wait_game(seconds_);
    pending_ = false;
    // Moved to a local so that the call after Destroy does not read the member.
    auto action = std::move(action_);
    Destroy(*this);
    if (action) action();
}

}  // namespace engine

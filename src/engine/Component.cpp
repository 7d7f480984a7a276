/*
 * Keeps a component's enabled flag and the routines it owns. StartRoutine stores each unfinished
 * step in routines_, and the stop methods and the destructor cancel steps from that list, so none
 * outlives its component.
 */
#include "engine/Component.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Task.h"

namespace engine {

Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), hooks_(other.hooks_) {}

Component::~Component() {
    StopAllRoutines();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // In a scene the switch goes through SceneCore so that the enable hooks run; elsewhere only
    // the flag changes.
    if (owner_ && owner_->InScene())
        detail::SceneCore::Current()->SetComponentEnabled(*this, on);
    else
        enabled_ = on;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

std::weak_ptr<detail::StepState> Component::StartRoutine(Task<void>&& step) {
    std::shared_ptr<detail::StepState> st = step.state();
    if (!st) return {};
    st->owned = true;
    step.Detach();
    // The step may have ended during its first run. Nobody awaits it, so an unobserved error is
    // reported here or it would be lost.
    if (st->done || st->cancelled) {
        if (st->error && !st->errorObserved) detail::ReportUnhandled(st.get());
        return {};
    }
    if (!owner_ || !owner_->activeInHierarchy()) {
        LogError("A routine cannot run on the inactive object '" +
                 (owner_ ? owner_->Path() : std::string("?")) + "'; it was stopped");
        detail::CancelStep(st.get());
        return {};
    }
    // Finished routines are swept out on each start, which keeps the list from growing.
    std::erase_if(routines_, [](const auto& r) { return r->done || r->cancelled; });
    routines_.push_back(st);
    return st;
}

void Component::StopRoutine(const std::weak_ptr<detail::StepState>& routine) {
    auto st = routine.lock();
    if (!st) return;
    // A handle to another component's routine is not found here and is left running.
    auto it = std::find(routines_.begin(), routines_.end(), st);
    if (it == routines_.end()) return;
    routines_.erase(it);
    detail::CancelStep(st.get());
}

void Component::StopAllRoutines() {
    // The list is emptied before cancelling, because destroying a routine's frame runs destructors
    // that could call back into this component.
    auto routines = std::move(routines_);
    routines_.clear();
    for (auto& r : routines) detail::CancelStep(r.get());
}

size_t Component::RunningRoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](const auto& r) { return !r->done && !r->cancelled; }));
}

}  // namespace engine

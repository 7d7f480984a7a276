/*
 * Runs the countdown as a detached coroutine: Begin starts at most one Loop, which awaits
 * CheckOnce and pauses between turns, and CheckOnce either updates the label or ends the
 * countdown. The component can be destroyed during a wait, so both coroutines hold a reference to
 * it and test that after each wait before using members.
 */
#include "playerdata/StampCountdown.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "playerdata/TimeManager_stamp.h"

namespace qm {

void StampCountdown::Begin() {
    isRunning = true;
    isChecking = false;
    if (looping_) return;
    looping_ = true;
    Loop().Detach();
}

void StampCountdown::UseChildLabel() {
    engine::GameObject* t = engine::Get(gameObject(), "t");
    t_time = engine::Ref<engine::ui::Text>(t ? t->GetComponent<engine::ui::Text>() : nullptr);
}

// A free step rather than a routine of the component: the action at zero may deactivate
// the very object the component sits on, which would stop a routine in the middle.
engine::Task<void> StampCountdown::Loop() {
    engine::Ref<StampCountdown> self(this);
    while (self && self->isRunning) {
        if (!self->isChecking) {
            self->isChecking = true;
            std::string error;
            try {
                co_await self->CheckOnce();
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (!self) co_return;
            // Logged only after the test of `self`, because errorPrefix() is a call on the
            // component.
            if (!error.empty()) engine::LogError(self->errorPrefix() + error);
            self->isChecking = false;
        }
        co_await engine::wait_real(0.2);
    }
    // Lets a later Begin start a new loop.
    if (self) self->looping_ = false;
}

engine::Task<void> StampCountdown::CheckOnce() {
    engine::Ref<StampCountdown> self(this);
    BeforeCheck();
    // Key and cool-down are read once, so both questions below concern the same stamp even if the
    // owner changes meanwhile.
    std::string key = stampKey();
    int cool = stampCooltime();
    bool over = co_await TimeManager_stamp::isFinish(key, cool);
    if (!self || !self->isRunning) co_return;
    if (over) {
        ActionAtZero();
        isRunning = false;
        if (self) engine::Destroy(*self);
        co_return;
    }
    std::string left = co_await TimeManager_stamp::strLeftTime(key, cool);
    if (!self || !self->isRunning) co_return;
    if (self->t_time) self->t_time->SetText(self->LabelText(left));
}

}  // namespace qm

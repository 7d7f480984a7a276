/*
 * Answers each Pick from a first-in-first-out queue of outcomes, recording the request first so
 * that it is kept even when the queue is empty.
 */
#include "services/ScriptedPicker.h"

#include <algorithm>

#include "engine/Log.h"

namespace services {

void ScriptedPicker::Pick(const PickRequest& request, std::function<void(const PickOutcome&)> done) {
    requests_.push_back(request);
    PickOutcome outcome = PickOutcome::Cancel();
    if (outcomes_.empty()) {
        engine::LogError("Scripted account picker: no outcome was scripted for the " + request.provider +
                         " " + request.purpose + " picker");
    } else {
        outcome = std::move(outcomes_.front());
        // Taken off the queue before done runs, so a Pick made from inside the callback gets the
        // next outcome.
        outcomes_.pop_front();
        if (outcome.kind == PickOutcome::Kind::Complete &&
            std::none_of(request.accounts.begin(), request.accounts.end(),
                         [&](const PickAccount& a) { return a.email == outcome.email; })) {
            engine::LogError("Scripted account picker: the scripted account is not a " + request.provider +
                             " test account");
            outcome = PickOutcome::Fault("no such test account");
        }
    }
    // An empty callback is allowed; the outcome is used up all the same.
    if (done) done(outcome);
}

}  // namespace services

#pragma once

#include <string>

#include "core/states.h"
#include "engine/Task.h"

// The start-up chain that runs from the splash to the sign-in and on to the per-run start, and
// the scene preparation. It calls every subsystem, so it sits above them all.
namespace qm::states {

// --- start-up ---

// Sets 60 frames per second and "preparing", hides the sign-in panel and starts Init.
void Pre();
// The start-up chain, from the build flags to the sign-in and the title screen; nobody awaits
// it. An exception that ends a step shows the system error with a code naming the step.
engine::Task<void> Init();
// The splash's progress bar ("splash/progress/bar" fill, 0..1); nothing when there is no
// splash any more.
void Set_barStarter(float fill);
// The application-version gate: true when the version is at least configs::VERSION_MIN.
bool Check_appVersion();
// After a completed sign-in: the account-flag gate, then the advertisement set-up and the
// scene preparation (guarded: a failure shows the system error "PREPARE").
engine::Task<void> Prepare();
// The account-flag gate: the backend's "xx" at 0 or below passes; above 0 shows error "18".
engine::Task<bool> CheckActivity();
// Awaits a step of the start or of the lobby's entry; an exception that ends it is logged and
// shows the system error with `step` as its code, so the player is never left on a screen
// with nothing to press.
engine::Task<void> Guard(std::string step, engine::Task<void> task);

// --- scene preparation ---

// Puts the interface in a clean state (windows and dialogs hidden, the lobby background
// shown) and attaches the per-run controller when it is not there yet.
void Prepare_scene();
void Begin();

}  // namespace qm::states

#pragma once

#include "accounts/firebase_apple_signin.h"
#include "accounts/firebase_google_signin.h"
#include "engine/Ref.h"
#include "engine/Statics.h"
#include "engine/Task.h"

namespace services {
class Auth;
class FirebaseApp;
}  // namespace services

// The authentication service's start-up: the dependency check, the default application and
// authentication instances (kept only when every dependency is available), the crash
// reporter, and the two provider sign-in components on the service host. Runs once per run,
// during start-up, before the remote configuration is fetched.
namespace qm::firebase {

// The default application instance; null unless the check reported every dependency there.
inline services::FirebaseApp* app = nullptr;
// The default authentication instance; null unless the check reported every dependency there.
inline services::Auth* auth = nullptr;
// The provider sign-in components, attached to "_system" once and never replaced.
inline engine::Ref<firebase_google_signin> google_signin;
inline engine::Ref<firebase_apple_signin> apple_signin;
inline const engine::StartValues startValues{app, auth, google_signin, apple_signin};

// Awaits InitializeFirebase; never fails: an error of the start-up is logged and start-up
// goes on without the instances.
engine::Task<void> Init();
// The start-up steps: the dependency check, the instances and the crash reporter when every
// dependency is there (an error line naming the status otherwise), then the components.
// An error raised by the check itself ends the step with that error.
engine::Task<void> InitializeFirebase();
// Start a Google or Apple sign-in on its component, for the start-up's remembered sign-in or
// a press; each completes once the sign-in has started (or, on the automatic path,
// finished). The outcome reaches the game through the backend sign-in; without the component
// (taken off after a social sign-in) the overlay goes down and nothing starts.
engine::Task<void> Init_google_signin(firebase_auth::Trigger trigger);
engine::Task<void> Init_apple_signin(firebase_auth::Trigger trigger);

}  // namespace qm::firebase

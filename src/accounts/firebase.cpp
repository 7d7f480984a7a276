/*
 * Brings up Firebase and routes sign-in requests to the Google and Apple components. Start-up
 * checks the dependencies, creates the default instance, publishes the app and auth pointers and
 * then attaches the sign-in components to the service host. The sign-in calls depend on those
 * components and end early when start-up did not get that far.
 */
#include "accounts/firebase.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "core/Waiting.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/FirebaseApp.h"
#include "services/LocalAnalytics.h"
#include "services/LocalAuth.h"
#include "services/LocalFirebaseApp.h"
#include "services/Services.h"

namespace qm::firebase {
namespace {

services::Services& Bundle() {
    services::Services* s = services::Services::Current();
    if (!s) throw std::logic_error("the outside services are not up");
    return *s;
}

engine::Task<services::DependencyResult> CheckDependencies(services::FirebaseApp& firebaseApp) {
    engine::Promise<services::DependencyResult> done;
    // The function returns before the answer may arrive, which ends the local promise. The
    // callback therefore captures its own copy; a reference would dangle.
    firebaseApp.CheckAndFixDependencies(
        [done](const services::DependencyResult& r) mutable { done.SetValue(r); });
    return done.AsTask();
}

// Attaches the provider sign-in components to the service host, each only when none is held.
void AttachSignInComponents() {
    engine::GameObject* host = v::trSystem();
    if (!host) throw std::logic_error("the service host _system is missing");
    // Testing the held reference first keeps a repeated start-up from adding a second component to
    // the host.
    if (!google_signin)
        google_signin = engine::Ref<firebase_google_signin>(&host->AddComponent<firebase_google_signin>());
    if (!apple_signin)
        apple_signin = engine::Ref<firebase_apple_signin>(&host->AddComponent<firebase_apple_signin>());
}

}  // namespace

engine::Task<void> Init() {
    try {
        auto init = InitializeFirebase();
        // Standard exceptions from any start-up step end here as a log line, so whoever awaits
        // Init carries on without Firebase.
        co_await std::move(init);
    } catch (const std::exception& e) {
        engine::LogError(std::string("Firebase start-up failed: ") + e.what());
    }
}

engine::Task<void> InitializeFirebase() {
    services::Services& bundle = Bundle();
    services::FirebaseApp& firebaseApp = bundle.firebaseApp();
    auto check = CheckDependencies(firebaseApp);
    const services::DependencyResult result = co_await std::move(check);
    // A failed check leaves through the exception, so the components are not attached either. A
    // check that succeeds with another status than Available goes on to the else branch below.
    if (!result.ok()) throw std::runtime_error(result.error);
    // The instance is created only when the status is Available. If either part fails, app and
    // auth keep their earlier values.
    if (result.status == services::DependencyStatus::Available && firebaseApp.CreateDefaultInstance()) {
        app = &firebaseApp;
        auth = &bundle.auth();
        bundle.analytics().SetReportUncaughtExceptionsAsFatal(true);
    } else {
        engine::LogError("Could not resolve all Firebase dependencies: " +
                         std::string(services::DependencyStatusName(result.status)));
    }
    // Runs after both branches, so the components exist even when the default instance could not
    // be created.
    AttachSignInComponents();
    tool::tshow("FIREBASE INITIALIZED.");
}

engine::Task<void> Init_google_signin(firebase_auth::Trigger trigger) {
    if (!google_signin) {
        tool::tshow("FIREBASE : NO GOOGLE SIGN-IN COMPONENT");
        // SignIn is not reached on this path, so the waiting display is hidden here before
        // returning.
        Waiting::Hide();
        co_return;
    }
    co_await google_signin->SignIn(trigger);
}

engine::Task<void> Init_apple_signin(firebase_auth::Trigger trigger) {
    if (!apple_signin) {
        tool::tshow("FIREBASE : NO APPLE SIGN-IN COMPONENT");
        Waiting::Hide();
        co_return;
    }
    co_await apple_signin->SignIn(trigger);
}

}  // namespace qm::firebase

/*
 * Signs in with Google and deletes the Google user when an account is withdrawn. SignIn tries the
 * stored token first, then starts the interactive sign-in, whose outcome returns through
 * OnAuthenticationFinished to FinishInteractive. Both routes end in FirebaseSignIn, which stores
 * the user in the sign-in record and runs the backend step itself; its bool tells only whether the
 * credential was accepted. Withdrawal is a separate path that uses neither the component nor the
 * record.
 */
#include "accounts/firebase_google_signin.h"

#include <exception>
#include <optional>
#include <utility>

#include "accounts/Dialog_login.h"
#include "accounts/Dialog_login_parts.h"
#include "accounts/firebase.h"
#include "accounts/firebase_auth.h"
#include "core/Waiting.h"
#include "core/configs.h"
#include "core/keys.h"
#include "core/tool.h"
#include "engine/Ref.h"
#include "engine/device/Device.h"
#include "playerdata/userData.h"
#include "services/LocalGoogleSignIn.h"
#include "services/Services.h"

namespace qm {
namespace {

using firebase_auth::EndWithoutBackendSignIn;
using firebase_auth::RecordEntry;

constexpr std::string_view kEmailInUse = "The email address is already in use by another account";
// Withdrawal looks for this text in the service's error message, since it has no other sign that a
// fresh proof is wanted. With different wording the deletion would simply fail.
constexpr std::string_view kRecentLogin = "requires recent authentication";

// Takes the result by value because the callback's reference need not outlive the first
// suspension.
engine::Task<void> FinishInteractive(services::GoogleSignInResult task) {
    if (task.status == services::GoogleSignInStatus::Faulted) {
        tool::tshow("google sign in failed");
        EndWithoutBackendSignIn();
        co_return;
    }
    if (task.status == services::GoogleSignInStatus::Cancelled) {
        tool::tshow("google sign in canceled");
        EndWithoutBackendSignIn();
        co_return;
    }
    engine::Task<bool> credential = firebase_google_signin::FirebaseSignIn(task.user.idToken);
    // A refused credential signs in nobody: the account the player just picked is not proven,
    // and an earlier one's stored user id proves nothing.
    if (!co_await std::move(credential)) EndWithoutBackendSignIn();
}

}  // namespace

std::string firebase_google_signin::webClientId() {
    if (engine::Device::ApplicationId().find("tessaly") != std::string::npos)
        return configs::GOOGLE_WEB_CLIENT_ID_PARTNER;
    return configs::GOOGLE_WEB_CLIENT_ID;
}

void firebase_google_signin::Set_configuration() {
    services::GoogleSignInConfiguration c;
    c.webClientId = webClientId();
    c.requestEmail = true;
    c.requestIdToken = true;
    c.useGameSignIn = false;
    // The component's copy also marks the configuration as made, so later attempts skip this step.
    configuration = c;
    if (services::Services* s = services::Services::Current()) s->googleSignIn().SetConfiguration(c);
}

engine::Task<void> firebase_google_signin::SignIn(firebase_auth::Trigger trigger) {
    if (const auto storedToken = RecordEntry(keys::ID_TOKEN_GOOGLE)) {
        // The component may be gone once the credential step is over (a completed sign-in
        // takes it off the host): it is touched again only through this handle.
        const engine::Ref<firebase_google_signin> self(this);
        engine::Task<bool> credential = FirebaseSignIn(*storedToken);
        // True ends the attempt here, because FirebaseSignIn has already run the backend step.
        if (co_await std::move(credential)) co_return;
        tool::tshow("ZAVOD GOOGLE AUTO SIGN IN FAIL : THE STORED TOKEN IS REFUSED");
        // The handle is tested before any member is used: a press may go on to `configuration`
        // below only while the component still exists. Without it the attempt ends as at start-up.
        if (trigger == firebase_auth::Trigger::StartUp || !self) {
            EndWithoutBackendSignIn();
            co_return;
        }
    }
    if (!configuration) Set_configuration();
    services::Services* s = services::Services::Current();
    if (!s) {
        tool::tshow("google sign in failed");
        EndWithoutBackendSignIn();
        co_return;
    }
    // A static function is passed, so the answer can arrive after the component has left the host.
    s->googleSignIn().SignIn(&firebase_google_signin::OnAuthenticationFinished);
}

void firebase_google_signin::OnAuthenticationFinished(const services::GoogleSignInResult& task) {
    FinishInteractive(task).Detach();
}

engine::Task<bool> firebase_google_signin::FirebaseSignIn(std::string idToken) {
    // Uses the instance kept by the start-up, not firebase_auth::Default(), so the sign-in is
    // refused when the dependency check did not succeed.
    if (!firebase::auth) {
        tool::tshow("FIREBASE GOOGLE SIGN IN FAIL : Firebase Authentication is not available.");
        co_return false;
    }
    services::Auth& auth = *firebase::auth;
    engine::Task<services::SignInResult> signIn =
        firebase_auth::SignInWithCredential(auth, services::GoogleCredential(idToken));
    const services::SignInResult result = co_await std::move(signIn);
    if (!result.ok()) {
        const services::AuthError error = result.error.value_or(services::AuthError{});
        // The extra line appears only for an error that groups others; a lone error already shows
        // its own message in the line below.
        if (!error.inner.empty() && firebase_auth::MessageContains(error, kEmailInUse))
            tool::tshow(std::string(kEmailInUse));
        tool::tshow("FIREBASE GOOGLE SIGN IN FAIL : " + error.message);
        co_return false;
    }
    const services::User user = *result.user;
    // Reached only after the service accepted the token, so a refused one never replaces the
    // stored entries.
    userData::info_account[std::string(keys::ID_TOKEN_GOOGLE)] = idToken;
    userData::info_account[std::string(keys::UID_FIREBASE_GOOGLE)] = user.uid;
    userData::info_account[std::string(keys::EMAIL_GOOGLE)] = user.email;
    userData::info_account[std::string(keys::DISPLAY_NAME_GOOGLE)] = user.displayName;
    co_await userData::Save_info_account();

    // An exception from the proof or the backend step is logged and the result stays true. False
    // stands for a refused credential, and would make a press with a stored token go on to the
    // interactive sign-in.
    try {
        engine::Task<std::string> proving = firebase_auth::BackendProof(auth, user);
        const std::string proof = co_await std::move(proving);
        engine::Task<void> backend =
            Dialog_login::Process_zavod_login(std::string(zavod::kLoginGoogle), user.uid, proof);
        co_await std::move(backend);
    } catch (const std::exception& e) {
        tool::tshow(std::string("FIREBASE GOOGLE SIGN IN FAIL : ") + e.what());
    }
    co_return true;
}

// Tries the deletion at most twice. For example, with a current user whose first deletion asks for
// a recent sign-in, Reauthenticate runs with `idToken`, the second deletion follows and its
// outcome is returned.
engine::Task<bool> firebase_google_signin::Withdrawal(std::string idToken) {
    services::Auth* auth = firebase_auth::Default();
    if (!auth) {
        tool::tshow("WITHDRAWAL FAIL : Firebase Authentication is not available.");
        co_return false;
    }
    std::optional<services::User> user = auth->CurrentUser();
    // Without a current user there is nobody to delete, so the token first has to produce one.
    // With a current user this step is skipped and the token is needed only for a new proof.
    if (!user) {
        engine::Task<services::SignInResult> signIn =
            firebase_auth::SignInWithCredential(*auth, services::GoogleCredential(idToken));
        const services::SignInResult again = co_await std::move(signIn);
        if (!again.ok()) {
            tool::tshow("RELOGIN FAIL : " + again.error.value_or(services::AuthError{}).message);
            co_return false;
        }
        user = again.user;
    }
    engine::Task<services::AuthStatus> deleting = firebase_auth::DeleteUser(*auth, *user);
    const services::AuthStatus deleted = co_await std::move(deleting);
    if (deleted.ok()) co_return true;
    const std::string message = deleted.error->message;
    // Only the demand for a recent sign-in can be answered with the token; other errors end the
    // withdrawal here.
    if (message.find(kRecentLogin) == std::string::npos) {
        tool::tshow("WITHDRAWAL FAIL : " + message);
        co_return false;
    }
    engine::Task<services::AuthStatus> proving =
        firebase_auth::Reauthenticate(*auth, *user, services::GoogleCredential(idToken));
    const services::AuthStatus proven = co_await std::move(proving);
    if (!proven.ok()) {
        tool::tshow("WITHDRAWAL FAIL : " + proven.error->message);
        co_return false;
    }
    // The new proof deletes nothing by itself, so the deletion is requested again. A second
    // refusal is final, even if it asks for a recent sign-in once more.
    engine::Task<services::AuthStatus> deletingAgain = firebase_auth::DeleteUser(*auth, *user);
    const services::AuthStatus again = co_await std::move(deletingAgain);
    if (!again.ok()) tool::tshow("WITHDRAWAL FAIL : " + again.error->message);
    co_return again.ok();
}

}  // namespace qm

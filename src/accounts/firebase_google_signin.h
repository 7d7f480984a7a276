#pragma once

#include <optional>
#include <string>

#include "accounts/firebase_auth.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "services/GoogleSignIn.h"

namespace qm {

// The Google sign-in component on the service host "_system": Google Sign-In gives a Google
// ID token, the authentication service turns it into its user, and that user's id goes to
// the backend sign-in (Dialog_login::Process_zavod_login), proven by the service's ID token
// of that user. A token kept from an earlier sign-in makes the sign-in automatic; once the
// service refuses it (it expires after an hour), only a new pick of the player signs in, so
// a press on the button then goes on to the interactive sign-in. A user id alone proves
// nobody and never reaches the backend. The same class deletes the player's authentication
// user when the account is deleted. The authentication start-up attaches one instance and
// a completed Google or Apple sign-in takes it off the host, so everything after the
// interactive start is static and outlives it. Main thread only; no ID token, user id,
// e-mail address or display name ever reaches a log line.
class firebase_google_signin : public engine::Component {
  public:
    // The Google Sign-In configuration, made on the first interactive sign-in.
    std::optional<services::GoogleSignInConfiguration> configuration;

    // The web client id of the running build: the partner's when the application identifier
    // contains "tessaly", the other one otherwise (both settings).
    static std::string webClientId();

    // Makes the configuration (web client id, e-mail and ID token asked, no game sign-in) and
    // installs it as Google Sign-In's global configuration.
    void Set_configuration();
    // One attempt: with a stored token, the credential step; when that fails, a start-up's
    // attempt ends (the panel comes back) and a press goes on as without a token. Without one
    // it starts the interactive sign-in and completes at once (the attempt goes on in
    // OnAuthenticationFinished).
    engine::Task<void> SignIn(firebase_auth::Trigger trigger);
    // The interactive sign-in's outcome (failed, cancelled or completed), on the main thread;
    // goes on as an asynchronous step nobody awaits. A credential step that fails (an answer
    // without a token fails it) ends the attempt without a backend sign-in.
    static void OnAuthenticationFinished(const services::GoogleSignInResult& task);
    // The credential step: signs in to the authentication service with the Google ID token,
    // stores token, user id, e-mail and display name in the sign-in record, saves it and runs
    // the backend sign-in. True once the backend sign-in was started; false when the
    // credential step failed (the record is then unchanged).
    static engine::Task<bool> FirebaseSignIn(std::string idToken);
    // Deletes the authentication user of the signed-in Google account, signing in again with
    // `idToken` when no user is current and proving it again when the service asks for a
    // recent sign-in. True when the user was deleted.
    static engine::Task<bool> Withdrawal(std::string idToken);
};

}  // namespace qm

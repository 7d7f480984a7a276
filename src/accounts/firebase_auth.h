#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Task.h"
#include "services/Auth.h"

// The authentication service's calls as awaitable steps, for the provider sign-ins and the
// Google deletion: each answers once, resuming the awaiting step on the main thread. Also
// the proof the backend asks of a linked sign-in (the service's ID token of its user).
// Stateless; nothing here logs a token, a user id or a user's e-mail or name.
namespace qm::firebase_auth {

// Who started a provider sign-in. The remembered sign-in of a start runs with nobody at hand,
// so when its stored token is refused it ends and the sign-in panel comes back; a press on a
// provider button has the player there, so the interactive sign-in follows a refused token.
enum class Trigger { StartUp, Press };

// The service's default instance (the one the Apple sign-in and the Google deletion use,
// whatever the dependency check answered); null while the outside services are not up.
services::Auth* Default();

engine::Task<services::SignInResult> SignInWithCredential(services::Auth& auth,
                                                          services::Credential credential);
engine::Task<services::AuthStatus> DeleteUser(services::Auth& auth, services::User user);
engine::Task<services::AuthStatus> Reauthenticate(services::Auth& auth, services::User user,
                                                  services::Credential credential);
// The service's ID token of `user` for the backend sign-in; "" (after a debug line) when the
// service gives none, which the backend then refuses.
engine::Task<std::string> BackendProof(services::Auth& auth, services::User user);

// True when the error's message, or that of an error it groups, contains `text`.
bool MessageContains(const services::AuthError& error, std::string_view text);

// The sign-in record's entry under `key`, when it holds one.
std::optional<std::string> RecordEntry(std::string_view key);
// A provider sign-in that ends without a backend sign-in: the overlay goes down, and from the
// title the panel comes back so the player can choose again.
void EndWithoutBackendSignIn();

}  // namespace qm::firebase_auth

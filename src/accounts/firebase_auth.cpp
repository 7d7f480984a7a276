/*
 * Wraps the authentication service's callback calls as awaitable tasks and holds the small helpers
 * that the provider sign-ins share. Each wrapper creates a promise, lets the service's callback
 * fill it and hands back the promise's task. Service failures travel inside the result, so callers
 * check ok() after awaiting.
 */
#include "accounts/firebase_auth.h"

#include <utility>

#include "accounts/Dialog_login_parts.h"
#include "core/Waiting.h"
#include "core/tool.h"
#include "playerdata/userData.h"
#include "services/LocalAuth.h"
#include "services/Services.h"

namespace qm::firebase_auth {

services::Auth* Default() {
    services::Services* s = services::Services::Current();
    return s ? &s->auth() : nullptr;
}

// Not a coroutine itself: the request is made during the call, and the returned task finishes when
// the callback sets the value.
engine::Task<services::SignInResult> SignInWithCredential(services::Auth& auth,
                                                          services::Credential credential) {
    engine::Promise<services::SignInResult> done;
    auth.SignInWithCredential(credential,
                              [done](const services::SignInResult& r) mutable { done.SetValue(r); });
    return done.AsTask();
}

engine::Task<services::AuthStatus> DeleteUser(services::Auth& auth, services::User user) {
    engine::Promise<services::AuthStatus> done;
    auth.DeleteUser(user, [done](const services::AuthStatus& r) mutable { done.SetValue(r); });
    return done.AsTask();
}

engine::Task<services::AuthStatus> Reauthenticate(services::Auth& auth, services::User user,
                                                  services::Credential credential) {
    engine::Promise<services::AuthStatus> done;
    auth.Reauthenticate(user, credential,
                        [done](const services::AuthStatus& r) mutable { done.SetValue(r); });
    return done.AsTask();
}

engine::Task<std::string> BackendProof(services::Auth& auth, services::User user) {
    engine::Promise<services::TokenResult> done;
    auth.GetIdToken(user, [done](const services::TokenResult& r) mutable { done.SetValue(r); });
    const services::TokenResult result = co_await done;
    if (!result.ok()) {
        tool::tshow("FIREBASE ID TOKEN FAIL : " + result.error->message);
        // The failure becomes an empty string, so callers need no separate error path.
        co_return std::string();
    }
    co_return result.token;
}

bool MessageContains(const services::AuthError& error, std::string_view text) {
    if (error.message.find(text) != std::string::npos) return true;
    // Grouped errors are searched to any depth, stopping at the first match. A plain outer message
    // holding an inner error with the text therefore gives true.
    for (const auto& inner : error.inner)
        if (MessageContains(inner, text)) return true;
    return false;
}

std::optional<std::string> RecordEntry(std::string_view key) {
    auto it = userData::info_account.find(std::string(key));
    // A missing entry gives nullopt, whereas an entry holding "" gives an engaged optional with an
    // empty string.
    if (it == userData::info_account.end()) return std::nullopt;
    return it->second;
}

void EndWithoutBackendSignIn() {
    Waiting::Hide();
    Dialog_login::parts::End_without_session();
}

}  // namespace qm::firebase_auth

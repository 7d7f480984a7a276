/*
 * Answers sign-in, deletion, re-authentication and token requests from LocalIdentity and keeps the
 * current user in memory. Each of these calls takes an injected error first, otherwise asks the
 * identity service at once, and posts the finished result to delivery_. Changes to current_ wait
 * for that posted answer, so CurrentUser changes just before the callback runs. Only SignOut takes
 * effect immediately.
 */
#include "services/LocalAuth.h"

#include "engine/Time.h"

namespace services {
namespace {

User ToUser(const LocalIdentity::UserRecord& r) {
    return User{r.uid, r.email, r.displayName, r.providerId};
}

AuthError UserGone() {
    return {"user-not-found",
            "There is no user record corresponding to this identifier. The user may have been deleted.",
            {}};
}

}  // namespace

// Takes the oldest queued error for this call, so several FailNext calls come out in the order
// they were made. A name without a queue, or with a used-up one, yields nothing.
std::optional<AuthError> LocalAuth::Injected(const std::string& call) {
    auto it = injected_.find(call);
    if (it == injected_.end() || it->second.empty()) return std::nullopt;
    AuthError e = std::move(it->second.front());
    it->second.pop_front();
    return e;
}

std::optional<AuthError> LocalAuth::NotCurrent(const User& user) const {
    if (!current_ || current_->record.uid != user.uid)
        return AuthError{"no-current-user", "This user is not signed in.", {}};
    return std::nullopt;
}

std::optional<User> LocalAuth::CurrentUser() const {
    if (!current_) return std::nullopt;
    return ToUser(current_->record);
}

void LocalAuth::SignInWithCredential(const Credential& credential,
                                     std::function<void(const SignInResult&)> cb) {
    SignInResult result;
    std::optional<LocalIdentity::UserRecord> record;
    if (auto e = Injected("SignInWithCredential")) {
        result.error = std::move(e);
    } else {
        std::string error;
        record = identity_.SignInWithProviderToken(credential.providerId, credential.idToken,
                                                   credential.rawNonce, error);
        if (record)
            result.user = ToUser(*record);
        else
            result.error = AuthError{"invalid-credential", error, {}};
    }
    // The record travels with the answer because current_ must not change before it is delivered.
    // A failed sign-in carries no record and leaves the earlier user signed in.
    delivery_.Post([this, cb = std::move(cb), result = std::move(result), record = std::move(record)] {
        if (record) current_ = Current{*record, engine::DeviceClock::UtcNowMs()};
        if (cb) cb(result);
    });
}

// The order of checks matters: NotCurrent has to pass before current_ is dereferenced for the age
// check. The limit is 300,000 ms, so a sign-in exactly that old still allows deletion and one of
// 300,001 ms is refused.
void LocalAuth::DeleteUser(const User& user, std::function<void(const AuthStatus&)> cb) {
    AuthStatus status;
    bool deleted = false;
    if (auto e = Injected("DeleteUser")) {
        status.error = std::move(e);
    } else if (auto refused = NotCurrent(user)) {
        status.error = std::move(refused);
    } else if (engine::DeviceClock::UtcNowMs() - current_->lastSignInMs > kRecentSignInMs) {
        status.error =
            AuthError{"requires-recent-login",
                      "This operation is sensitive and requires recent authentication. Log in again before "
                      "retrying this request.",
                      {}};
    } else if (!identity_.DeleteUser(current_->record.accountKey)) {
        status.error = UserGone();
    } else {
        deleted = true;
    }
    delivery_.Post([this, cb = std::move(cb), status = std::move(status), deleted, uid = user.uid] {
        // The identity record is already deleted by now, but another user may have signed in while
        // the answer waited; comparing the uid keeps that newer user signed in.
        if (deleted && current_ && current_->record.uid == uid) current_.reset();
        if (cb) cb(status);
    });
}

void LocalAuth::Reauthenticate(const User& user, const Credential& credential,
                               std::function<void(const AuthStatus&)> cb) {
    AuthStatus status;
    bool proven = false;
    if (auto e = Injected("Reauthenticate")) {
        status.error = std::move(e);
    } else if (auto refused = NotCurrent(user)) {
        status.error = std::move(refused);
    } else {
        std::string error;
        auto key = identity_.CheckProviderToken(credential.providerId, credential.idToken,
                                                credential.rawNonce, error);
        // A missing key has two meanings: with an empty error text the service itself could not
        // answer, with a text the credential was refused.
        if (!key && error.empty())
            status.error = AuthError{"internal-error", "The identity service is not available.", {}};
        else if (!key)
            status.error = AuthError{"invalid-credential", error, {}};
        else if (*key != current_->record.accountKey)
            status.error =
                AuthError{"user-mismatch",
                          "The supplied credentials do not correspond to the previously signed in user.",
                          {}};
        else if (!identity_.UserExists(*key))
            status.error = UserGone();
        else
            proven = true;
    }
    delivery_.Post([this, cb = std::move(cb), status = std::move(status), proven, uid = user.uid] {
        // Only a proven credential renews the sign-in time, counted from the answer and not from
        // the call; DeleteUser measures its five minutes from here.
        if (proven && current_ && current_->record.uid == uid)
            current_->lastSignInMs = engine::DeviceClock::UtcNowMs();
        if (cb) cb(status);
    });
}

void LocalAuth::GetIdToken(const User& user, std::function<void(const TokenResult&)> cb) {
    TokenResult result;
    if (auto e = Injected("GetIdToken")) {
        result.error = std::move(e);
    } else if (auto refused = NotCurrent(user)) {
        result.error = std::move(refused);
    } else if (!identity_.UserExists(current_->record.accountKey)) {
        result.error = UserGone();
    } else {
        result.token = identity_.IssueIdToken(current_->record);
        if (result.token.empty())
            result.error = AuthError{"internal-error", "The identity service is not available.", {}};
    }
    // Nothing in current_ changes here, so the answer carries just the callback and the result.
    delivery_.Post([cb = std::move(cb), result = std::move(result)] {
        if (cb) cb(result);
    });
}

}  // namespace services

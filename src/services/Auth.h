#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The authentication service as the game calls it: credentials made from a provider's ID
// token, sign-in with a credential answering the service's user, the current user, deletion,
// re-authentication and the user's ID token for the backend. Every call answers once, on the
// main thread at a later frame. Credentials and tokens are secrets: nothing here logs them.
namespace services {

// A provider credential: which provider, and the token (and raw nonce) that proves it.
struct Credential {
    std::string providerId;  // "google.com" or "apple.com"
    std::string idToken;
    std::string accessToken;
    std::string rawNonce;
};

// A Google credential from a Google ID token (the access token may be empty).
Credential GoogleCredential(std::string idToken, std::string accessToken = {});
// An OAuth credential for `providerId` ("apple.com") from an ID token and its raw nonce.
Credential OAuthCredential(std::string providerId, std::string idToken, std::string rawNonce,
                           std::string accessToken = {});

// A signed-in user of the service.
struct User {
    std::string uid;
    std::string email;
    std::string displayName;
    std::string providerId;
};

// An error of the service: a code, a message, and the errors it groups (when it is a group).
struct AuthError {
    std::string code;
    std::string message;
    std::vector<AuthError> inner;
};

struct SignInResult {
    std::optional<User> user;
    std::optional<AuthError> error;
    bool ok() const { return user.has_value(); }
};

struct AuthStatus {
    std::optional<AuthError> error;
    bool ok() const { return !error; }
};

struct TokenResult {
    std::string token;
    std::optional<AuthError> error;
    bool ok() const { return !error; }
};

class Auth {
  public:
    virtual ~Auth() = default;
    // Signs in with a provider credential; the user becomes the current user.
    virtual void SignInWithCredential(const Credential& credential,
                                      std::function<void(const SignInResult&)> cb) = 0;
    // The user signed in during this run, if any (sign-ins do not outlive the process).
    virtual std::optional<User> CurrentUser() const = 0;
    // Deletes the current user; refused with "requires-recent-login" when its last sign-in
    // lies more than five minutes back.
    virtual void DeleteUser(const User& user, std::function<void(const AuthStatus&)> cb) = 0;
    // Proves the current user again with a fresh credential of the same provider account.
    virtual void Reauthenticate(const User& user, const Credential& credential,
                                std::function<void(const AuthStatus&)> cb) = 0;
    // A fresh ID token of the current user, which the backend accepts for a linked sign-in.
    virtual void GetIdToken(const User& user, std::function<void(const TokenResult&)> cb) = 0;
    // Forgets the current user.
    virtual void SignOut() = 0;
};

}  // namespace services

#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "services/Auth.h"
#include "services/Delivery.h"
#include "services/LocalIdentity.h"

// The authentication client of this device over the identity stand-in. It keeps the current
// user of this run in memory (a sign-in does not outlive the process, so no credential is
// ever written to the device); every answer goes through its Delivery. Tests make the next
// answers of a call fail with a given error, groups of errors included.
namespace services {

class LocalAuth : public Auth {
  public:
    // A deletion needs a sign-in or re-authentication at most this long ago (device clock).
    static constexpr int64_t kRecentSignInMs = 5 * 60 * 1000;

    LocalAuth(LocalIdentity& identity, double answerDelaySeconds = 0.1)
        : identity_(identity), delivery_(answerDelaySeconds) {}

    void SignInWithCredential(const Credential& credential,
                              std::function<void(const SignInResult&)> cb) override;
    std::optional<User> CurrentUser() const override;
    void DeleteUser(const User& user, std::function<void(const AuthStatus&)> cb) override;
    void Reauthenticate(const User& user, const Credential& credential,
                        std::function<void(const AuthStatus&)> cb) override;
    void GetIdToken(const User& user, std::function<void(const TokenResult&)> cb) override;
    void SignOut() override { current_.reset(); }

    // The next answer of `call` ("SignInWithCredential", "DeleteUser", "Reauthenticate",
    // "GetIdToken") is this error, and the call changes nothing.
    void FailNext(std::string call, AuthError error) {
        injected_[std::move(call)].push_back(std::move(error));
    }
    Delivery& delivery() { return delivery_; }

  private:
    struct Current {
        LocalIdentity::UserRecord record;
        int64_t lastSignInMs = 0;
    };
    std::optional<AuthError> Injected(const std::string& call);
    // The refusal when `user` is not this device's current user.
    std::optional<AuthError> NotCurrent(const User& user) const;

    LocalIdentity& identity_;
    Delivery delivery_;
    std::optional<Current> current_;
    std::map<std::string, std::deque<AuthError>> injected_;
};

}  // namespace services

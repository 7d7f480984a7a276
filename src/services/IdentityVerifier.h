#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the backend asks of the identity service: is this ID token one it issued for this
// user, and which user stands behind a local test account (for seeding linked accounts).
// LocalIdentity implements it; the backend holds it for its whole life.
namespace services {

class IdentityVerifier {
  public:
    virtual ~IdentityVerifier() = default;
    // True when `idToken` is an unexpired identity ID token issued for the existing user `uid`.
    virtual bool VerifyIdToken(std::string_view idToken, std::string_view uid) = 0;
    // The uid of the identity user of a local test account, made when it has none yet;
    // empty when no such test account exists.
    virtual std::optional<std::string> UidOf(std::string_view provider, std::string_view email) = 0;
};

}  // namespace services

#pragma once

#include <functional>
#include <string>

// The Google provider's sign-in as the game calls it: a global configuration, then an
// interactive sign-in whose outcome (completed with the Google user's ID token, cancelled by
// the player, or faulted) arrives once, on the main thread at a later frame.
namespace services {

struct GoogleSignInConfiguration {
    std::string webClientId;
    bool requestEmail = false;
    bool requestIdToken = false;
    bool useGameSignIn = false;
};

struct GoogleSignInUser {
    std::string idToken;  // empty unless the configuration asked for it
    std::string email;    // empty unless the configuration asked for it
    std::string displayName;
};

enum class GoogleSignInStatus { Completed, Cancelled, Faulted };

struct GoogleSignInResult {
    GoogleSignInStatus status = GoogleSignInStatus::Faulted;
    std::string error;      // for Faulted
    GoogleSignInUser user;  // for Completed
};

class GoogleSignIn {
  public:
    virtual ~GoogleSignIn() = default;
    // Installs the configuration for every later sign-in.
    virtual void SetConfiguration(const GoogleSignInConfiguration& configuration) = 0;
    // Lets the player pick an account; faults at once (a later frame) when not configured
    // or while another sign-in runs.
    virtual void SignIn(std::function<void(const GoogleSignInResult&)> cb) = 0;
    virtual void SignOut() = 0;
};

}  // namespace services

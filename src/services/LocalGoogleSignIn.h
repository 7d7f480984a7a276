#pragma once

#include <memory>
#include <optional>

#include "services/Delivery.h"
#include "services/GoogleSignIn.h"

// Google Sign-In over the identity stand-in: the interactive sign-in asks the identity's
// account picker for one of the Google test accounts and completes with a fresh Google ID
// token for it. The outcome goes through its Delivery, so it arrives at a later frame even
// when the picker answered at once.
namespace services {

class LocalIdentity;

class LocalGoogleSignIn : public GoogleSignIn {
  public:
    LocalGoogleSignIn(LocalIdentity& identity, double answerDelaySeconds = 0.1)
        : identity_(identity), delivery_(answerDelaySeconds) {}

    void SetConfiguration(const GoogleSignInConfiguration& configuration) override {
        configuration_ = configuration;
    }
    void SignIn(std::function<void(const GoogleSignInResult&)> cb) override;
    void SignOut() override {}

    const std::optional<GoogleSignInConfiguration>& configuration() const { return configuration_; }
    Delivery& delivery() { return delivery_; }

  private:
    void Finish(GoogleSignInResult result, std::function<void(const GoogleSignInResult&)> cb);

    LocalIdentity& identity_;
    Delivery delivery_;
    std::optional<GoogleSignInConfiguration> configuration_;
    bool busy_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services

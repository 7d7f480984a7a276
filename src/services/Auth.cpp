/*
 * Builds the credentials a sign-in takes. The struct's order is provider, ID token, access token,
 * nonce, which differs from OAuthCredential's parameters; Google's nonce stays empty.
 */
#include "services/Auth.h"

namespace services {

Credential GoogleCredential(std::string idToken, std::string accessToken) {
    return Credential{"google.com", std::move(idToken), std::move(accessToken), {}};
}

Credential OAuthCredential(std::string providerId, std::string idToken, std::string rawNonce,
                           std::string accessToken) {
    return Credential{std::move(providerId), std::move(idToken), std::move(accessToken), std::move(rawNonce)};
}

}  // namespace services

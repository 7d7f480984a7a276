#pragma once

#include "engine/Component.h"

namespace qm {

// The Google sign-in component on the service host "_system". The authentication start-up
// attaches it once and keeps a handle on it; the Google sign-in itself (configuration,
// automatic and interactive paths, withdrawal) comes with the provider sign-ins and lives
// in this class when it lands.
class firebase_google_signin : public engine::Component {};

}  // namespace qm

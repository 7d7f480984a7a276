#pragma once

#include "engine/Component.h"

namespace qm {

// The Apple sign-in component on the service host "_system". The authentication start-up
// attaches it once and keeps a handle on it; the Apple sign-in through the hosted pages
// comes with the provider sign-ins and lives in this class when it lands.
class firebase_apple_signin : public engine::Component {};

}  // namespace qm

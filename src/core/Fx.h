#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

// The reward effect of a resource ("+amount" over the interface for gems, diamonds and ideas),
// shown for 2.2 s of game time. At most one runs: a new one replaces it at once.
namespace qm::Fx {

// Replaces any running reward effect with one of that type and amount.
void Show_rewardResource(const std::string& type, int amount);

}  // namespace qm::Fx

namespace qm {

// The running reward effect, on the service host.
class Fx_rewardResource : public engine::Component {
  public:
    void Init(const std::string& type, int amount);
    void Update() override;

    engine::Ref<engine::GameObject> fx;
    float timer = 0;
    bool isTimer = false;
};

}  // namespace qm

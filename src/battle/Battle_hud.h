#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace qm {

// The edge markers of the battle's off-screen spawn points and of the off-screen life tower,
// on the service host for one battle. The markers are made the frame after it is added (one
// per spawn point, in spawn-point order) and destroyed with it.
class Battle_hud : public engine::Component {
  public:
    void Start() override;
    // Places, turns and shows each marker whose target is off screen; hides the others.
    void Update() override;
    void OnDestroy() override;

    std::vector<engine::Ref<engine::GameObject>> indicators_tomb;
    engine::Ref<engine::GameObject> indicator_lifetower;
    bool isReady = false;

  private:
    static void Place(engine::GameObject& marker, float x, float y);
};

}  // namespace qm

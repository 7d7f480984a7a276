#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace qm {

class Enemy;

// One shot of an enemy, on the shooting enemy's object: flies its projectile straight to the
// unit the enemy attacks (following it when the enemy changes targets) and hits on arrival;
// it cannot miss. The shot ends when it hits, when the enemy has no target any more, or with
// the enemy; ending destroys the projectile and this component.
class Enemy_bullet : public engine::Component {
  public:
    // Takes the projectile just made: it goes under the projectiles' layer, at scale 10.
    void Init(engine::GameObject& obj);

    void Update() override;
    void OnDestroy() override;

    engine::Ref<Enemy> enemy;
    engine::Ref<engine::GameObject> bullet;

  private:
    void End();
};

}  // namespace qm

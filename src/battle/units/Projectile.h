#pragma once

#include "battle/units/Behaviour_steps.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace qm {

// A projectile's component, on its tower's object, with the projectile object it moves. Its
// end takes the object with it, and the object goes when the component does (the tower's
// object destroyed, say).
template <class Tower>
class Tower_projectile : public engine::Component {
  public:
    // Destroys the projectile object and this component.
    void SelfDestroy() { Behaviour_steps::Self_destroy(*this, bullet); }

    void OnDestroy() override {
        if (bullet) engine::Destroy(*bullet);
        bullet.Reset();
        tower.Reset();
    }

    engine::Ref<Tower> tower;
    engine::Ref<engine::GameObject> bullet;
};

}  // namespace qm

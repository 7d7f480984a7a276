#pragma once

#include "battle/units/Unit_tower_crossbow_bullet_collider_trigger.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace qm {

class Unit_tower_crossbow;
class Unit_tower_crossbow_bullet_collider_trigger;

// One crossbow bolt in flight. The component sits on the tower's object (so the bolts end
// with the tower) and moves the separate bolt object under "layout/bullet" in a straight
// line from the muzzle; the bolt ends when it leaves the field.
class Unit_tower_crossbow_bullet : public engine::Component {
  public:
    // Takes the bolt object: names and parents it, aims it along the tower's facing and gives
    // it its trigger.
    void Init(engine::GameObject& obj);
    void Update() override;
    void OnDestroy() override;

    // One flight step: the bolt stands at the muzzle + dir × distance travelled.
    void Move();
    // Removes the bolt object and this component (at the end of the frame).
    void SelfDestroy();

    engine::Ref<Unit_tower_crossbow> tower;
    engine::Ref<engine::GameObject> bullet;
    float timeElapsed = 0;  // world units travelled
    engine::Vec2 dir{1, 0};
    engine::Ref<Unit_tower_crossbow_bullet_collider_trigger> colliderTrigger;
};

}  // namespace qm

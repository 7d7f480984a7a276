#pragma once

#include <vector>

#include "battle/units/Unit_tower_fireball_bullet_collider_collector.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
}

namespace qm {

class Unit_tower_fireball;
class Unit_tower_fireball_bullet_collider_collector;

// One fire ball in flight. The component sits on the tower's object (so the balls end with
// the tower) and moves the separate ball object in a straight line from the muzzle; every
// 0.1 s of game time it burns the enemy hitboxes touching the ball, and it fades out at 1.5 ×
// the tower's current range.
class Unit_tower_fireball_bullet : public engine::Component {
  public:
    // The fan angle of a ball's index in the volley, in degrees counter-clockwise.
    static float FanAngle(int index);

    // Takes the ball object and its index: names and parents it, aims it at the tower's
    // target turned by the fan angle and gives it its collector.
    void Init(engine::GameObject& obj, int index);
    void Update() override;
    void OnDestroy() override;

    // One flight step, and the fade-out past 1.5 × range.
    void Move();
    // The burn tick: every 0.1 s of game time, one hit on each enemy hitbox touching the ball.
    void Check_dotDmg();
    // The fade effect "new/bullet/8_disapear" where the ball stands, then SelfDestroy.
    void Disapear();
    // Removes the ball object and this component (at the end of the frame).
    void SelfDestroy();

    engine::Ref<Unit_tower_fireball> tower;
    engine::Ref<engine::GameObject> bullet;
    float timeElapsed = 0;  // world units travelled
    engine::Vec2 dir{};
    float dotTimer = 0;
    float cool_dotDmg = 0.1f;
    engine::Ref<Unit_tower_fireball_bullet_collider_collector> colCollector;
};

}  // namespace qm

#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class NavMeshAgent;
namespace render {
class LineRenderer;
}
}  // namespace engine

namespace qm {

class Unit;

// A soldier's walk to a point over the navigation mesh, with a line from the soldier to
// its destination. It exists only while the soldier walks: it removes itself (and its
// agent) once the soldier is within 0.3 world units of the destination or the path is no
// longer complete; the next order makes a new one.
class Unit_mover : public engine::Component {
  public:
    // World units from the destination at which the walk ends.
    static constexpr float kArrive = 0.3f;

    // Adds and sets up the agent (speed from the unit's move speed) and the target line.
    void Init(Unit& owner);
    // Sends the soldier to a world point and marks it with a short-lived effect.
    void MoveTo(float x, float y);
    void Update() override;
    void OnDestroy() override;

    engine::Ref<Unit> unit;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Vec3 pos_targetMove{};
    bool isPath = false;
    float cool_move = 0.1f;  // seconds of game time before the destination is set again
    float cool_move_timer = 0;
    bool isReadyMove = false;
    engine::Ref<engine::render::LineRenderer> lineRenderer;
    engine::Ref<engine::GameObject> goLineTarget;

  private:
    void Finish();
};

}  // namespace qm

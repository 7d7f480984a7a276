#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace qm {

// Flies its object from a start to an end point with a smoothstep ease in game time, 0.09 s
// per unit of distance in x and y, then places it at the end and removes the object. The
// reward effect flies small resource icons across the interface with it.
class ObjectMover : public engine::Component {
  public:
    static constexpr float kSecondsPerUnit = 0.09f;

    // Stores the points and starts the move; a move of length 0 in x and y ends at once.
    void Init(engine::Vec3 start, engine::Vec3 end);
    // While a move runs: places the object at the end, stops and removes the object.
    void Cancel();
    void Update() override;

    engine::Vec3 pos_start{0, 0, 0}, pos_end{0, 0, 0};
    float duration = 1;
    bool cor = false;  // a move runs

  private:
    float elapsed_ = 0;
};

}  // namespace qm

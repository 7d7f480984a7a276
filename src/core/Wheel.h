#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace qm {

// Turns the wheels of a moving object: every frame, when the object moved since the last
// frame, each set wheel turns by -100 degrees per unit of travel (always clockwise, whatever
// the direction). The wheels are children named on the asset by path.
class Wheel : public engine::Component {
  public:
    static constexpr float kDegreesPerUnit = 100;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool isRotate = false;
    engine::Vec2 previous_pos{0, 0};
    float step = 0;
    engine::Ref<engine::GameObject> trWheel_right, trWheel_mid, trWheel_left;
    // The wheels' paths below the object, from the asset ("" for none).
    std::string path_right, path_mid, path_left;
};

}  // namespace qm

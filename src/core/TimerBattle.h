#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Statics.h"

// The battle clock: seconds of game time since the first unit of a battle was placed,
// handed every frame to the battle's record labels. The battle creates it on the service
// host, starts it at once and removes it when the battle ends.
namespace qm {

class TimerBattle : public engine::Component {
  public:
    // The battle's drawing of the running time against the stored record (seconds); set
    // by the battle.
    static inline std::function<void(float)> SetUI_record;
    static inline const engine::StartValues startValues{SetUI_record};

    void Begin() { isTimer = true; }
    void Stop() { isTimer = false; }
    // While running: adds the frame's game time and passes the new total on.
    void Update() override;

    bool isTimer = false;
    float timer = 0;
};

}  // namespace qm

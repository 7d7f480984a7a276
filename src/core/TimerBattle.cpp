/*
 * Adds up game time while running and reports the total each frame.
 */
#include "core/TimerBattle.h"

#include "engine/Time.h"

namespace qm {

void TimerBattle::Update() {
    if (!isTimer) return;
    timer += static_cast<float>(engine::Time::deltaTime());
    if (SetUI_record) SetUI_record(timer);
}

}  // namespace qm

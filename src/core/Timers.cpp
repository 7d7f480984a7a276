/*
 * Stores the start instant and label it is given; ending clears the flag and destroys the
 * component.
 */
#include "core/Timers.h"

#include "engine/Scene.h"

namespace qm {

void Timers::LeftSec_startpointToNow(const std::string& /*type*/, DateTime from, const std::string& t) {
    timerType = "startpointToNow";
    startpoint = from;
    todo = t;
    isTimer = true;
}

void Timers::End() {
    isTimer = false;
    engine::Destroy(*this);
}

}  // namespace qm

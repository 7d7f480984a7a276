#pragma once

#include <string>

#include "core/DateTime.h"
#include "engine/Component.h"

// A start instant with a label of what it is for; it carries no behaviour and nothing in
// the game arms it.
namespace qm {

class Timers : public engine::Component {
  public:
    // Records the start instant and the label ("startpointToNow" whatever `type` says).
    void LeftSec_startpointToNow(const std::string& type, DateTime from, const std::string& t);
    void Check_startpointToNow() {}
    // Disarms and removes the component (at the end of the frame).
    void End();

    std::string timerType;
    bool isTimer = false;
    DateTime startpoint{};
    std::string todo;
};

}  // namespace qm

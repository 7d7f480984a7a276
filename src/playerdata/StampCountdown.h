#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine::ui {
class Text;
}

// What the countdown labels of a cool-down held as a named time stamp share: a check loop
// that every 200 ms of real time (plus the time of one check) asks the stamp whether the
// cool-down is over; while it runs the label shows the time left, once it is over the label
// hands back to its owner (ActionAtZero) and removes itself. At most one check is in
// progress, a failed check is logged and the loop goes on, and removing the component ends
// the loop at its next turn.
namespace qm {

class StampCountdown : public engine::Component {
  public:
    void OnDestroy() override { isRunning = false; }

    engine::Ref<engine::ui::Text> t_time;
    bool isRunning = false;
    bool isChecking = false;

  protected:
    // Sets the label running and starts the loop unless it runs already (it then goes on
    // with the current key, cool-down and label from its next check).
    void Begin();
    // The stamp key and the cool-down in seconds, read at every check.
    virtual std::string stampKey() const = 0;
    virtual int stampCooltime() const = 0;
    // The label's text for the time left (a seconds duration text).
    virtual std::string LabelText(const std::string& timeText) const { return timeText; }
    // Hands control back to the owner once the cool-down is over (just before removal).
    virtual void ActionAtZero() = 0;
    // The start of the error line of a failed check.
    virtual const char* errorPrefix() const { return "Rank_leftTime. StartCheck. Error: "; }
    // Runs at the start of every check.
    virtual void BeforeCheck() {}
    // The text of the child "t", for the labels that set themselves up.
    void UseChildLabel();

  private:
    engine::Task<void> Loop();
    engine::Task<void> CheckOnce();
    bool looping_ = false;
};

}  // namespace qm

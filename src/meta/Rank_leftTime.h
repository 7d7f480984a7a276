#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

// The leaderboard window's ticker, on the service host while the window is open: about five
// times a second it starts the automatic refresh once the three-hour cool-down is over and
// writes the time left until the next one into the window's caption. Added by Rank::Show,
// destroyed by Rank::Hide; its loop is a routine of this component and ends with it.
namespace qm {

class Rank_leftTime : public engine::Component {
  public:
    Rank_leftTime() = default;
    Rank_leftTime(const Rank_leftTime&) = default;

    // The loop runs; cleared when the component is destroyed.
    bool isRunning = false;
    // A Check is under way, so no second one starts.
    bool isChecking = false;

    // Arms the flags and starts the loop (StartCheck) as a routine of this component.
    void Init();
    // While running: one Check at a time, an error of one logged and the loop going on, then
    // 0.2 s of real time until the next turn.
    engine::Task<void> StartCheck();
    // Starts the refresh (not awaited) and moves the stamp to now once the cool-down is over,
    // then writes the caption.
    engine::Task<void> Check();
    // Writes the time left until the stamp plus the cool-down into the window's caption.
    engine::Task<void> RefreshUI();

    void OnDestroy() override;
};

}  // namespace qm

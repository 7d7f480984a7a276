#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

// The per-run controller on the service host: finishes the start after sign-in (player data,
// migrations, icons, console, time speed, settings, the lobby half a second later, play on,
// sounds, the newest notice, the mailbox badge), then counts play time, saves the device
// settings when the application pauses, loses focus or quits. One per run.
namespace qm {

class Ingame : public engine::Component {
  public:
    // The per-run start; started once by states::Begin right after the component is added.
    // When the player data does not load whole, it ends there: the load's message stays on
    // screen and nothing that writes (migrations, the lobby, play) runs. A failure of a later
    // step, or of the lobby's start, shows the system error instead of a dead screen.
    engine::Task<void> Pre();

    // Writes two debug lines; a restart of the running game is not offered.
    static void ResetAndRestart();
    static void Pause() {}

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

  private:
    engine::Task<void> PreSteps();

  public:
    // Unscaled seconds gathered towards the next play-time count.
    float timer = 0;
    // False until the per-run start has finished; nothing is counted before.
    bool isTimer = false;
};

}  // namespace qm

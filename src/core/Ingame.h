#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

// The per-run controller on the service host: finishes the start after sign-in (player data,
// migrations, icons, console, time speed, settings, the lobby half a second later, play on,
// sounds, the newest notice, the mailbox badge), then counts play time, saves the device
// settings when the application pauses, loses focus or quits, and offers the time-speed
// shortcuts the battle, the tutorial and the dialogs call. One per run.
namespace qm {

class Ingame : public engine::Component {
  public:
    // The per-run start; started once by states::Begin right after the component is added.
    // When the player data does not load whole, it ends there: the load's message stays on
    // screen and nothing that writes (migrations, the lobby, play) runs. A failure of a later
    // step, or of the lobby's start, shows the system error instead of a dead screen.
    engine::Task<void> Pre();

    // Time-speed shortcuts: each hands a preset to the Timespeed on the service host (nothing
    // happens before the per-run start has attached it).
    static void Set_slow();
    static void Set_1x();
    static void Set_2x();
    static void Set_3x();
    static void Set_restore();
    static void Set_pause();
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

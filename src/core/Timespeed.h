#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

// The game's speed presets: each names a target time scale, reached over a short ramp in
// real time (0.3 s speeding up, 0.01 s otherwise). The player's last chosen speed is
// remembered so that a slowed or paused game can be restored. Lives on the service host.
namespace qm {

class Timespeed : public engine::Component {
  public:
    // "speed1x" 1, "speed2x" 2, "speed3x" 3, "xx" 10, "speedslow" 0.1, "SPEED_PAUSE" 0,
    // "speedrestore" the remembered speed; any other key pauses (0).
    void Set_speed(std::string_view key);
    // Shortcuts the battle, the tutorial and the dialogs call: each hands a preset to the
    // Timespeed on the service host (nothing happens before the per-run start has attached it).
    static void Set_slow();
    static void Set_1x();
    static void Set_2x();
    static void Set_3x();
    static void Set_restore();
    static void Set_pause();
    void Start() override;

    std::string selected_speed = "speed1x";
};

// Moves the time scale from one value to another over a duration of real time, then
// removes itself.
class TimeScaler : public engine::Component {
  public:
    void Set(float from, float to, float duration);
    void Update() override;

    float from = 1, to = 1, duration = 0, timer = 0, scale_current = 1;
    bool isTimer = false;
};

}  // namespace qm

#pragma once

#include <cstdint>
#include <memory>

// Frame time. Each frame has a real (unscaled) delta, measured by the runtime's clock, and
// a game delta = min(real delta, the cap) × time scale. Game time drives wait_game, delayed
// destroy and the fixed step; real time drives wait_real. Headless runs use a virtual clock
// that advances exactly one frame (1/60 s) per frame, never the wall clock.
namespace engine {

// A monotonic source of seconds.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double Now() = 0;
    // Called once per frame by the runtime before it reads Now(); a virtual clock moves on
    // here, a wall clock does nothing.
    virtual void BeginFrame(double /*targetFrameSeconds*/) {}
};

class SteadyClock : public Clock {
  public:
    double Now() override;
};

// Advances by exactly the target frame time each frame, plus whatever Advance adds.
class VirtualClock : public Clock {
  public:
    double Now() override { return now_; }
    void BeginFrame(double targetFrameSeconds) override { now_ += targetFrameSeconds; }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 0;
};

// Read access to the current frame's times (static; answers zeros before the runtime runs).
class Time {
  public:
    static double deltaTime();          // game seconds of this frame
    static double unscaledDeltaTime();  // real seconds of this frame (not capped)
    static double time();               // game seconds since start
    static double realtimeSinceStartup();
    static double timeScale();
    static void SetTimeScale(double scale);  // takes effect from the next frame; below 0 reads as 0
    static double fixedDeltaTime();          // game seconds of one fixed step (0.02)
    static double maximumDeltaTime();        // the cap on one frame's game delta (1/3 s)
    static uint64_t frameCount();
    static bool inFixedStep();
};

// The device's wall clock in UTC, as milliseconds since 1970. Headless runs start it at a
// fixed instant (or the one `set-clock` gives) and move it with real frame time; desktop
// runs read the system clock unless a test set it.
class DeviceClock {
  public:
    static int64_t UtcNowMs();
    static void Set(int64_t utcMs);  // from now on, counts on from this instant
    static void UseSystemClock();
};

namespace detail {
struct FrameClocks {
    double delta = 0, unscaledDelta = 0, time = 0, realTime = 0;
    double timeScale = 1, fixedDelta = 0.02, maxDelta = 1.0 / 3.0;
    double fixedTime = 0;
    uint64_t frame = 0;
    bool inFixedStep = false;
    // Device clock: system clock, or base + (real time - realAtBase).
    bool deviceVirtual = false;
    int64_t deviceBaseMs = 0;
    double deviceRealAtBase = 0;
};
FrameClocks& Clocks();
}  // namespace detail

}  // namespace engine

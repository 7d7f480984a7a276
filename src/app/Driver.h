#pragma once

#include <string>

#include "engine/Runtime.h"

// Acts on a running game the way a player and a tester do: waits that step frames on the
// game's own clocks, expectations on objects and the log, the device clock, and interface
// actions. The scenario runner and the C++ end-to-end tests share it, so a script line and
// a test call mean exactly the same thing.
//
// Every verb answers a Result: ok, or the reason it failed. PATH is a slash path from the
// scene root; an object that does not exist counts as inactive.
namespace app {

struct Result {
    bool ok = true;
    std::string message;
    static Result Ok() { return {}; }
    static Result Fail(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

class Driver {
  public:
    static constexpr double kDefaultWaitSeconds = 10.0;
    // A game-time wait ends with a failure after this much real time (the game may be paused).
    static constexpr double kGameWaitRealLimit = 3600.0;

    explicit Driver(engine::Runtime& runtime) : rt_(runtime) {}

    Result WaitReal(double seconds);
    Result WaitGame(double seconds);
    Result WaitFrames(int64_t frames);
    Result WaitActive(const std::string& path, double seconds = kDefaultWaitSeconds);
    Result WaitInactive(const std::string& path, double seconds = kDefaultWaitSeconds);
    Result WaitText(const std::string& path, const std::string& text, double seconds = kDefaultWaitSeconds);
    Result ExpectActive(const std::string& path);
    Result ExpectInactive(const std::string& path);
    Result ExpectText(const std::string& path, const std::string& text);
    Result ExpectLog(const std::string& text);
    // yyyyMMddHHmmss, UTC.
    Result SetClock(const std::string& stamp);
    Result Press(const std::string& path);
    Result Drag(const std::string& path, float screenX, float screenY);
    Result Type(const std::string& path, const std::string& text);
    Result Screenshot(const std::string& file);
    Result Quit();

    bool IsActive(const std::string& path) const;
    // The text a label shows, or empty with ok=false when the path has no label.
    Result ReadText(const std::string& path, std::string& out) const;

  private:
    Result StepUntil(const std::function<bool()>& condition, double realSeconds);
    Result NeedsInterface(const char* verb) const;

    engine::Runtime& rt_;
};

// Parses yyyyMMddHHmmss as UTC milliseconds since 1970; false when malformed.
bool ParseStamp(const std::string& stamp, int64_t& utcMs);

}  // namespace app

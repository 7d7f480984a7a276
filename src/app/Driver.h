#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Runtime.h"

// Acts on a running game the way a player and a tester do: waits that step frames on the
// game's own clocks, expectations on objects and the log, the device clock, interface
// actions, and the player's answers to the outside stand-ins (the account picker). The
// scenario runner and the C++ end-to-end tests share it, so a script line and a test call
// mean exactly the same thing.
//
// Every verb answers a Result: ok, or the reason it failed. PATH is a slash path from the
// scene root; an object that does not exist counts as inactive.
//
// The interface verbs act through the real input path, as a player would: press puts the
// pointer down at the centre of the object's rectangle (or, for a world object, where the
// main camera shows it) in one frame and releases it in the next; it fails when something
// else lies in front (the press still happens, so a blocker swallows it). drag goes down
// on the object, moves over eight frames to the screen point X Y (pixels from the bottom-left
// corner) and releases there. type presses the field (which selects its text), types the
// text and ends the edit with Return. Texts read are what a label shows: rich-text tags
// removed; an inactive label shows nothing.
namespace engine {
class GameObject;
}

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
    // The next answer of the account picker that Google sign-in and the Apple pages ask:
    // "cancel", "fault" (with `error` as its message, or a default one), or the e-mail of a
    // local test account, which the picker picks. Answers are used in the order given; fails
    // when no test account has that e-mail or the run's picker is not the scripted one.
    Result Pick(const std::string& answer, const std::string& error = "");
    Result Quit();

    // Whether a press on the object would land on it (or a child that is no control of its
    // own), judged at the same point and by the same hit test as Press, without pressing.
    Result Reaches(engine::GameObject& obj) const;

    bool IsActive(const std::string& path) const;
    // The text a label shows, or empty with ok=false when the path has no label.
    Result ReadText(const std::string& path, std::string& out) const;

  private:
    Result StepUntil(const std::function<bool()>& condition, double realSeconds);
    // Finds an active object and the screen point a press on it goes to.
    Result Target(const std::string& path, engine::GameObject*& obj, engine::Vec2& point,
                  bool& onInterface) const;
    // The screen point a press on the object goes to; fails when it lies off screen.
    Result PressPoint(engine::GameObject& obj, engine::Vec2& point, bool& onInterface) const;
    // After a press at `point` aimed at `obj`: fails when another interface element was on top.
    Result CheckLanding(const std::string& path, engine::GameObject* obj, engine::GameObject* top,
                        bool onInterface) const;

    engine::Runtime& rt_;
};

// Parses yyyyMMddHHmmss as UTC milliseconds since 1970; false when malformed.
bool ParseStamp(const std::string& stamp, int64_t& utcMs);

}  // namespace app

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"

// The running engine: owns the scene, the scheduler and the frame clock, and runs frames.
// One exists at a time; the desktop executable, the headless runner and every test create
// one. One frame, in order:
//
//   1. clocks: real delta from the clock, game delta = min(real × scale, the cap)
//   2. BeginFrame hooks (input, network polls, service answers)
//   3. Start of components added in an earlier frame
//   4. fixed steps of game time: FixedUpdate, then the FixedStep hooks (physics)
//   5. Update
//   6. the scheduler resumes due steps (promises, next_frame, real, game, wait_until)
//   7. LateUpdate, then the Render hooks
//   8. pending destroys that are due take effect; EndFrame hooks; a scene reload if asked
namespace engine {

struct RuntimeOptions {
    bool headless = true;
    uint64_t seed = 1;
    int targetFrameRate = 60;
    // Null: a virtual clock when headless, the steady wall clock otherwise.
    std::unique_ptr<Clock> clock;
};

enum class FramePhase { BeginFrame, FixedStep, Render, EndFrame };

class Runtime {
  public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    void Frame();
    void RunFrames(int count);
    // Runs frames until the condition holds (tested before each frame) or `maxRealSeconds`
    // of real time pass; answers whether it held.
    bool RunUntil(const std::function<bool()>& condition, double maxRealSeconds);

    bool headless() const { return headless_; }
    Clock& clock() { return *clock_; }
    VirtualClock* virtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }
    Scheduler& scheduler() { return scheduler_; }
    GameObject& root() { return scene_->Root(); }
    uint64_t frame() const;

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps);

    // Hooks run at their phase of every frame, in the order they were added.
    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);

    // Application lifecycle.
    void SendPause(bool paused);
    void SendFocus(bool focused);
    void RequestQuit();  // the frame loop ends after the current frame
    bool quitRequested() const { return quitRequested_; }
    // Sends OnApplicationQuit once; the destructor calls it when nobody did.
    void FinishQuit();

    // The scene builder runs now and again on every reload; a reload destroys every
    // top-level object at the end of the frame, then builds anew.
    void SetSceneBuilder(std::function<void()> builder);
    void ReloadScene() { reloadRequested_ = true; }

  private:
    void RunHooks(FramePhase phase);

    bool headless_;
    int targetFrameRate_;
    std::unique_ptr<Clock> clock_;
    Scheduler scheduler_;
    std::unique_ptr<detail::SceneCore> scene_;
    double lastClock_ = 0;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool quitSent_ = false;
    bool reloadRequested_ = false;
    std::function<void()> sceneBuilder_;
    int nextHook_ = 1;
    struct Hook {
        FramePhase phase;
        std::function<void()> fn;
    };
    std::map<int, Hook> hooks_;
};

// What the game asks of its application: frame rate, quit, platform.
namespace Application {
void Quit();
void SetTargetFrameRate(int fps);
int targetFrameRate();
bool isHeadless();
}  // namespace Application

}  // namespace engine

/*
 * Drives the engine frame by frame: Frame updates the shared clock values first, and the hooks,
 * scene and scheduler then run against them. RunFrames and RunUntil repeat Frame and check for a
 * quit request between frames. Quit and reload requests only set flags, so the frame in progress
 * runs through its phases before either is acted on. The Application functions forward to the
 * current runtime and have fallbacks for when there is none.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/Log.h"

namespace engine {
namespace {
Runtime* gRuntime = nullptr;
}

Runtime::Runtime(RuntimeOptions options)
    : headless_(options.headless),
      targetFrameRate_(options.targetFrameRate),
      clock_(std::move(options.clock)) {
    assert(!gRuntime && "one runtime at a time");
    gRuntime = this;
    if (!clock_) {
        if (headless_)
            clock_ = std::make_unique<VirtualClock>();
        else
            clock_ = std::make_unique<SteadyClock>();
    }
    // The clock values are shared and not owned by the runtime, so those of an earlier one are
    // wiped before the scene is made.
    detail::Clocks() = detail::FrameClocks{};
    Random::Game().Seed(options.seed);
    scene_ = std::make_unique<detail::SceneCore>();
    // The first frame measures its delta from here, so the time spent on set-up above is left out.
    lastClock_ = clock_->Now();
    SetLogFrame(0);
}

Runtime::~Runtime() {
    // Sent first, while the scene that receives it still exists.
    FinishQuit();
    // Steps go first (their frames may hold handles into the scene), then the scene.
    scheduler_.Shutdown();
    scene_.reset();
    Templates::Clear();
    scheduler_.Shutdown();
    hooks_.clear();
    detail::Clocks() = detail::FrameClocks{};
    // Cleared after the teardown above, so code run by it can still reach Current().
    gRuntime = nullptr;
}

Runtime* Runtime::Current() {
    return gRuntime;
}

uint64_t Runtime::frame() const {
    return detail::Clocks().frame;
}

void Runtime::SetTargetFrameRate(int fps) {
    // Frame divides by this rate, so zero and negative values become 60.
    targetFrameRate_ = fps > 0 ? fps : 60;
}

int Runtime::AddHook(FramePhase phase, std::function<void()> hook) {
    int id = nextHook_++;
    hooks_.emplace(id, Hook{phase, std::move(hook)});
    return id;
}

void Runtime::RemoveHook(int id) {
    hooks_.erase(id);
}

void Runtime::RunHooks(FramePhase phase) {
    // Hooks may add or remove hooks while they run, so the ids are collected first and each is
    // looked up again. A removed hook is skipped, and one added now waits for the next run of its
    // phase. Ids rise and the map is sorted, which keeps the order of adding.
    std::vector<int> ids;
    for (auto& [id, h] : hooks_)
        if (h.phase == phase) ids.push_back(id);
    for (int id : ids) {
        auto it = hooks_.find(id);
        if (it == hooks_.end()) continue;
        // A hook that throws a std::exception is logged, and the hooks after it still run.
        try {
            it->second.fn();
        } catch (const std::exception& e) {
            LogError(std::string("Unhandled exception in a frame hook: ") + e.what());
        }
    }
}

void Runtime::Frame() {
    auto& c = detail::Clocks();
    ++c.frame;
    SetLogFrame(c.frame);

    clock_->BeginFrame(1.0 / targetFrameRate_);
    double now = clock_->Now();
    // A clock that steps back counts as no time passed.
    double unscaled = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    c.unscaledDelta = unscaled;
    c.realTime += unscaled;
    // The cap applies after scaling and to game time only; realTime above takes the whole delta.
    double frameDelta = std::min(unscaled * c.timeScale, c.maxDelta);
    c.delta = frameDelta;
    c.time += frameDelta;

    RunHooks(FramePhase::BeginFrame);
    scene_->RunStarts(c.frame);

    // Time short of a whole step is carried over. With a fixedDelta of 0.02 and a frameDelta of
    // 0.05, this frame runs two steps and keeps 0.01, and the next reaches 0.06 and runs three.
    // The eps keeps rounding from delaying a step that is just due.
    fixedAccumulator_ += frameDelta;
    const double eps = 1e-9;
    while (fixedAccumulator_ + eps >= c.fixedDelta) {
        fixedAccumulator_ -= c.fixedDelta;
        c.fixedTime += c.fixedDelta;
        c.inFixedStep = true;
        // Code inside a step sees the step length as its delta; the frame's own is put back
        // afterwards for Update.
        c.delta = c.fixedDelta;
        scene_->RunFixedUpdate();
        RunHooks(FramePhase::FixedStep);
        c.inFixedStep = false;
        c.delta = frameDelta;
    }

    scene_->RunUpdate();
    scheduler_.Tick(c.frame, c.realTime, c.time);
    scene_->RunLateUpdate();
    RunHooks(FramePhase::Render);
    scene_->ProcessDestroys(c.time);
    RunHooks(FramePhase::EndFrame);

    if (reloadRequested_) {
        // Cleared before building, so a reload requested by the builder is kept for the next
        // frame.
        reloadRequested_ = false;
        scene_->DestroyAllNow();
        if (sceneBuilder_) sceneBuilder_();
    }
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) Frame();
}

bool Runtime::RunUntil(const std::function<bool()>& condition, double maxRealSeconds) {
    double end = Time::realtimeSinceStartup() + maxRealSeconds;
    // The condition is tested before the time limit, so it gets one test even when maxRealSeconds
    // is 0.
    while (true) {
        if (condition()) return true;
        if (quitRequested_ || Time::realtimeSinceStartup() >= end) return false;
        Frame();
    }
}

void Runtime::SendPause(bool paused) {
    scene_->SendApplicationPause(paused);
}
void Runtime::SendFocus(bool focused) {
    scene_->SendApplicationFocus(focused);
}
void Runtime::RequestQuit() {
    quitRequested_ = true;
}

void Runtime::FinishQuit() {
    if (quitSent_) return;
    // Set before sending, so a call made while the message is handled returns at once.
    quitSent_ = true;
    scene_->SendApplicationQuit();
}

void Runtime::SetSceneBuilder(std::function<void()> builder) {
    sceneBuilder_ = std::move(builder);
    if (sceneBuilder_) sceneBuilder_();
}

namespace Application {
void Quit() {
    if (gRuntime) gRuntime->RequestQuit();
}
void SetTargetFrameRate(int fps) {
    if (gRuntime) gRuntime->SetTargetFrameRate(fps);
}
int targetFrameRate() {
    return gRuntime ? gRuntime->targetFrameRate() : 60;
}
bool isHeadless() {
    return gRuntime ? gRuntime->headless() : true;
}
}  // namespace Application

}  // namespace engine

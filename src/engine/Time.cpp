/*
 * Serves frame timing from one static record of clocks, and UTC time either from the system clock
 * or from a virtual clock that advances with that record's realTime.
 */
#include "engine/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/Statics.h"

namespace engine {

double SteadyClock::Now() {
    using namespace std::chrono;
    // Fixed by the first call, so results are seconds since then, not since process start.
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

namespace detail {
FrameClocks& Clocks() {
    static FrameClocks clocks;
    // Initialised right after clocks on the first call, so it captures the untouched start values
    // that ResetStatics later restores.
    static const StartValues startValues{clocks};
    return clocks;
}
}  // namespace detail

double Time::deltaTime() {
    return detail::Clocks().delta;
}
double Time::unscaledDeltaTime() {
    return detail::Clocks().unscaledDelta;
}
double Time::time() {
    return detail::Clocks().time;
}
double Time::realtimeSinceStartup() {
    return detail::Clocks().realTime;
}
double Time::timeScale() {
    return detail::Clocks().timeScale;
}
void Time::SetTimeScale(double scale) {
    // Negative scales become 0, so game time can stand still but not run backwards.
    detail::Clocks().timeScale = std::max(0.0, scale);
}
double Time::fixedDeltaTime() {
    return detail::Clocks().fixedDelta;
}
double Time::maximumDeltaTime() {
    return detail::Clocks().maxDelta;
}
uint64_t Time::frameCount() {
    return detail::Clocks().frame;
}
bool Time::inFixedStep() {
    return detail::Clocks().inFixedStep;
}

int64_t DeviceClock::UtcNowMs() {
    auto& c = detail::Clocks();
    // Set at realTime 2.0 and read at 3.5, this gives the base plus 1500 ms.
    if (c.deviceVirtual) return c.deviceBaseMs + std::llround((c.realTime - c.deviceRealAtBase) * 1000.0);
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void DeviceClock::Set(int64_t utcMs) {
    auto& c = detail::Clocks();
    c.deviceVirtual = true;
    c.deviceBaseMs = utcMs;
    c.deviceRealAtBase = c.realTime;
}

void DeviceClock::UseSystemClock() {
    detail::Clocks().deviceVirtual = false;
}

}  // namespace engine

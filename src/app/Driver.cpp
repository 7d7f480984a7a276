#include "app/Driver.h"

#include <cctype>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace app {

namespace {
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", s);
    return buf;
}
}  // namespace

bool ParseStamp(const std::string& s, int64_t& utcMs) {
    if (s.size() != 14) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    auto num = [&](size_t pos, size_t len) { return std::stoi(s.substr(pos, len)); };
    int y = num(0, 4), mo = num(4, 2), d = num(6, 2), h = num(8, 2), mi = num(10, 2), se = num(12, 2);
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || se > 59) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return false;
    int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    utcMs = ((days * 24 + h) * 60 + mi) * 60000 + static_cast<int64_t>(se) * 1000;
    return true;
}

Result Driver::StepUntil(const std::function<bool()>& condition, double realSeconds) {
    if (rt_.RunUntil(condition, realSeconds)) return Result::Ok();
    if (rt_.quitRequested()) return Result::Fail("the game quit while waiting");
    return Result::Fail("timed out");
}

Result Driver::WaitReal(double seconds) {
    double end = engine::Time::realtimeSinceStartup() + seconds;
    return StepUntil([&] { return engine::Time::realtimeSinceStartup() + 1e-9 >= end; }, seconds + 1.0);
}

Result Driver::WaitGame(double seconds) {
    double end = engine::Time::time() + seconds;
    auto r = StepUntil([&] { return engine::Time::time() + 1e-9 >= end; }, kGameWaitRealLimit);
    if (!r) return Result::Fail("game time did not advance " + Seconds(seconds) + " (" + r.message + ")");
    return r;
}

Result Driver::WaitFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        if (rt_.quitRequested()) return Result::Fail("the game quit while waiting");
        rt_.Frame();
    }
    return Result::Ok();
}

bool Driver::IsActive(const std::string& path) const {
    engine::GameObject* o = engine::FindPath(path);
    return o && o->activeInHierarchy();
}

Result Driver::WaitActive(const std::string& path, double seconds) {
    if (auto r = StepUntil([&] { return IsActive(path); }, seconds); r || rt_.quitRequested()) return r;
    return Result::Fail("'" + path + "' did not become active within " + Seconds(seconds));
}

Result Driver::WaitInactive(const std::string& path, double seconds) {
    if (auto r = StepUntil([&] { return !IsActive(path); }, seconds); r || rt_.quitRequested()) return r;
    return Result::Fail("'" + path + "' did not become inactive within " + Seconds(seconds));
}

Result Driver::ExpectActive(const std::string& path) {
    return IsActive(path) ? Result::Ok() : Result::Fail("expected '" + path + "' to be active");
}

Result Driver::ExpectInactive(const std::string& path) {
    return !IsActive(path) ? Result::Ok() : Result::Fail("expected '" + path + "' to be inactive");
}

Result Driver::ExpectLog(const std::string& text) {
    return engine::LogContains(text) ? Result::Ok()
                                     : Result::Fail("expected a log line containing '" + text + "'");
}

Result Driver::SetClock(const std::string& stamp) {
    int64_t ms = 0;
    if (!ParseStamp(stamp, ms)) return Result::Fail("expected a time as yyyyMMddHHmmss, not '" + stamp + "'");
    engine::DeviceClock::Set(ms);
    return Result::Ok();
}

Result Driver::Quit() {
    rt_.RequestQuit();
    return Result::Ok();
}

Result Driver::NeedsInterface(const char* verb) const {
    return Result::Fail(std::string(verb) + " needs the interface layer, which this build does not have yet");
}

Result Driver::ReadText(const std::string& path, std::string&) const {
    (void)path;
    return NeedsInterface("reading a label");
}

Result Driver::WaitText(const std::string& path, const std::string& text, double seconds) {
    std::string shown;
    Result last = Result::Ok();
    bool held = rt_.RunUntil(
        [&] {
            last = ReadText(path, shown);
            return last && shown.find(text) != std::string::npos;
        },
        seconds);
    if (held) return Result::Ok();
    if (!last) return last;
    if (rt_.quitRequested()) return Result::Fail("the game quit while waiting");
    return Result::Fail("'" + path + "' did not show '" + text + "' within " + Seconds(seconds) +
                        " (it shows '" + shown + "')");
}

Result Driver::ExpectText(const std::string& path, const std::string& text) {
    std::string shown;
    if (Result r = ReadText(path, shown); !r) return r;
    if (shown.find(text) != std::string::npos) return Result::Ok();
    return Result::Fail("expected '" + path + "' to show '" + text + "', it shows '" + shown + "'");
}

Result Driver::Press(const std::string&) {
    return NeedsInterface("press");
}
Result Driver::Drag(const std::string&, float, float) {
    return NeedsInterface("drag");
}
Result Driver::Type(const std::string&, const std::string&) {
    return NeedsInterface("type");
}
Result Driver::Screenshot(const std::string&) {
    return NeedsInterface("screenshot");
}

}  // namespace app

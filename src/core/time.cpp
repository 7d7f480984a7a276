/*
 * Answers time queries from a held web reading, a new one, or the device clock. getNow tries
 * NowAtOnce first and awaits getUtcNowFromWeb only when that gives nothing. checkedTime and offset
 * form the held time together: a web reading sets both, and Update then advances offset while play
 * is on. Start launches three endless routines that hand their work to core_hooks.
 */
#include "core/time.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "core/Hooks.h"
#include "core/configs.h"
#include "core/states.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/format/HttpDate.h"
#include "engine/net/HttpClient.h"

namespace qm {
namespace {
DateTime DeviceUtcNow() {
    return {engine::DeviceClock::UtcNowMs()};
}

// The log line of a device reading. Its text names the second only, and sounds ask the clock
// many times a frame, so the line is written once per second of the device clock and reused
// for every reading within it.
const std::string& DeviceTimeLine(DateTime device) {
    static int64_t second = 0;
    static std::string line;
    // Rounds down for negative instants too: -1500 ms gives -1 - 1 = -2, where plain division
    // would stop at -1.
    const int64_t s = device.ms / 1000 - (device.ms % 1000 < 0 ? 1 : 0);
    if (line.empty() || s != second) {
        second = s;
        line = "TIME. FAIL. DEVICE TIME : " + device.ToString14();
    }
    return line;
}
}  // namespace

namespace {
constexpr std::string_view kWebCheckLine = "----------------------- CHECK UTC NOW FROM WEB";
}  // namespace

engine::Task<DateTime> time::getNow() {
    if (std::optional<DateTime> now = NowAtOnce()) co_return *now;
    co_return co_await getUtcNowFromWeb();
}

std::optional<DateTime> time::NowAtOnce() {
    if (holdsWebTime() && isCorrectTime()) return Trusted();
    if (hasWebSource()) return std::nullopt;
    tool::tshow(kWebCheckLine);
    return DeviceFallback();
}

bool time::hasWebSource() const {
    return !url.empty() && engine::HttpClient::Current();
}

DateTime time::DeviceFallback() const {
    DateTime device = DeviceUtcNow();
    tool::tshow(DeviceTimeLine(device));
    // A held time ahead of the device wins: held 12:00 against device 11:00 gives 12:00, so
    // setting the device clock back does not turn the answer back.
    if (holdsWebTime() && Trusted() > device) return Trusted();
    return device;
}

engine::Task<DateTime> time::getToday() {
    DateTime now = co_await getNow();
    co_return now.Date();
}

DateTime time::GetLastMonday(DateTime reference) {
    // With Sunday as day 0, Monday (1) goes back 0 days and Sunday (0) goes back 6.
    return reference.Date().AddDays(-((reference.dayOfWeek() + 6) % 7));
}

bool time::isCorrectTime() const {
    if (!holdsWebTime()) return false;
    // The drift counts in both directions, and exactly 120000 ms is already too much.
    return std::llabs(DeviceUtcNow().ms - Trusted().ms) < 120000;
}

engine::Task<DateTime> time::getUtcNowFromWeb() {
    tool::tshow(kWebCheckLine);
    if (hasWebSource()) {
        engine::HttpResponse r = co_await engine::HttpClient::Current()->Get(url);
        std::string date = r.Header("date").value_or("");
        if (r.ok && !date.empty()) {
            std::string error;
            if (auto ms = engine::HttpDate::Parse(date, &error)) {
                checkedTime = DateTime{*ms};
                // offset counts from checkedTime, so it restarts here; a kept value would add play
                // time from before this reading.
                offset = 0;
                tool::tshow("TIME. SUCCESS. GMT TIME : " + date);
                co_return checkedTime;
            }
            engine::LogError("Date parsing error: " + error);
        }
    }
    co_return DeviceFallback();
}

engine::Task<void> time::RunScheduledTask(std::function<void()> task, double intervalSeconds) {
    // Periods are counted from the start, so a late frame never shifts the runs after it.
    double next = engine::Time::realtimeSinceStartup();
    while (true) {
        next += intervalSeconds;
        // With a start at 100 s and a 600 s interval, a run resumed late at 703 s next waits 1300
        // - 703 = 597 s.
        co_await engine::wait_real(next - engine::Time::realtimeSinceStartup());
        if (task) task();
    }
}

void time::Check_firebase_setting() {
    core_hooks::check_firebase_setting();
}

void time::Check_chargeDeathstone() {
    core_hooks::check_chargeDeathstone();
}

void time::Check_upload_playdata() {
    core_hooks::check_upload_playdata();
}

void time::Start() {
    StartRoutine(RunScheduledTask(&time::Check_firebase_setting, config_cooltime::notice));
    StartRoutine(RunScheduledTask(&time::Check_chargeDeathstone, config_cooltime::charge_deathstone));
    StartRoutine(RunScheduledTask(&time::Check_upload_playdata, config_cooltime::upload_playdata));
}

void time::Update() {
    if (states::isPlay) offset += static_cast<float>(engine::Time::unscaledDeltaTime());
}

void time::OnDestroy() {
    // Clears the pointer only when it is this clock, so another one already put there stays.
    if (states::time == this) states::time = nullptr;
}

}  // namespace qm

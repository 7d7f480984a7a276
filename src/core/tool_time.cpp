// The utility library's readings against the trusted clock.
#include <cmath>
#include <stdexcept>

#include "core/Dialog_system.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "engine/device/Device.h"

namespace qm::tool {
namespace {
engine::Task<DateTime> TrustedNow() {
    // Checked inside the coroutine, so a missing clock surfaces as an exception where the result
    // is awaited, not as a null dereference.
    if (!states::time) throw std::logic_error("the trusted clock has not been made yet");
    co_return co_await states::time->getNow();
}
}  // namespace

engine::Task<int64_t> PassedMilliSeconds(DateTime past) {
    DateTime now = co_await TrustedNow();
    co_return MillisBetween(past, now);
}

engine::Task<int64_t> PassedSeconds(DateTime past) {
    DateTime now = co_await TrustedNow();
    co_return MillisBetween(past, now) / 1000;
}

engine::Task<int64_t> PassedHours(DateTime past) {
    DateTime now = co_await TrustedNow();
    co_return MillisBetween(past, now) / 3600000;
}

// With coolSec 90.7 the end lies 90 s after start; 30.5 s in, 59500 ms are left and the result is
// 59. The division drops the fraction toward zero, so the result is still 0 during the first
// second after the end.
engine::Task<int64_t> LeftSec(DateTime start, float coolSec) {
    DateTime now = co_await TrustedNow();
    DateTime end = start.AddMilliseconds(static_cast<int64_t>(std::trunc(coolSec)) * 1000);
    co_return MillisBetween(now, end) / 1000;
}

// 95 s elapsed at a coolSec of 30 gives 3.17, so 3 periods.
engine::Task<int64_t> PassedTimes(DateTime start, float coolSec) {
    DateTime now = co_await TrustedNow();
    double elapsed = static_cast<double>(MillisBetween(start, now)) / 1000.0;
    co_return static_cast<int64_t>(std::trunc(elapsed / coolSec));
}

engine::Task<DateTime> StrToDateTime(std::string text) {
    // A readable text never touches the clock, so it works before states::time is set.
    if (auto t = DateTime::Parse14(text)) co_return *t;
    co_return co_await TrustedNow();
}

bool is_online() {
    if (engine::Device::Reachability() != engine::NetworkReachability::NotReachable) return true;
    Dialog_system::Show_needInternet();
    return false;
}

}  // namespace qm::tool

/*
 * Keeps cool-downs as named time stamps, stored as text in userData::data_timeStamps and measured
 * against the trusted clock. Reads meet in GetStamp: isFinish and strLeftTime reach it through
 * leftSec, while the daily and weekly questions compare its result with calendar dates. Check,
 * Finish and Restore change the map and then save it; SetDateTimeStamp and GetStamp change the map
 * alone.
 */
#include "playerdata/TimeManager_stamp.h"

#include <stdexcept>

#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "playerdata/userData.h"

namespace qm::TimeManager_stamp {
namespace {

// 360,000,000 ms, or 100 hours: the age given to a missing stamp, so that a cool-down of, say,
// 3600 s reads as over.
constexpr int64_t kMissingAgoMs = 100LL * 3600 * 1000;

engine::Task<DateTime> TrustedNow() {
    if (!states::time) throw std::logic_error("the trusted clock has not been made yet");
    co_return co_await states::time->getNow();
}

engine::Task<DateTime> TrustedToday() {
    if (!states::time) throw std::logic_error("the trusted clock has not been made yet");
    co_return co_await states::time->getToday();
}

}  // namespace

bool isKey(const std::string& name) {
    return userData::data_timeStamps.count(name) > 0;
}

void SetDateTimeStamp(const std::string& name, DateTime t) {
    userData::data_timeStamps[name] = tool::DateTimeToStr(t);
}

// Takes a copy for Restore to put back after a change. An empty optional means the stamp was
// absent, and Restore then erases the name instead of storing an empty text.
std::optional<std::string> Keep(const std::string& name) {
    auto it = userData::data_timeStamps.find(name);
    if (it == userData::data_timeStamps.end()) return std::nullopt;
    return it->second;
}

engine::Task<void> Restore(std::string name, std::optional<std::string> kept) {
    if (kept)
        userData::data_timeStamps[name] = *kept;
    else
        userData::data_timeStamps.erase(name);
    co_await userData::Save_timeStamps();
}

engine::Task<DateTime> GetStamp(std::string name) {
    auto it = userData::data_timeStamps.find(name);
    if (it != userData::data_timeStamps.end()) {
        if (auto t = DateTime::Parse14(it->second)) co_return *t;
        engine::LogInfo("time stamp \"" + name + "\" holds unreadable text \"" + it->second +
                        "\"; read as missing and rewritten");
    }
    // Reached for a missing stamp and for an unreadable one. The made-up stamp is stored, so later
    // reads find it and its age grows from here.
    DateTime now = co_await TrustedNow();
    DateTime stamp = now.AddMilliseconds(-kMissingAgoMs);
    SetDateTimeStamp(name, stamp);
    co_return stamp;
}

engine::Task<void> Check(std::string name, int32_t offsetSec) {
    // The clock is read before the map is touched, so a failed read leaves the old stamp in place.
    // An offset of -60 stamps the moment one minute ago.
    DateTime now = co_await TrustedNow();
    SetDateTimeStamp(name, now.AddSeconds(offsetSec));
    co_await userData::Save_timeStamps();
}

// With the stamp gone, the next question takes it as 100 hours old, which ends any shorter
// cool-down.
engine::Task<void> Finish(std::string name) {
    userData::data_timeStamps.erase(name);
    co_await userData::Save_timeStamps();
}

engine::Task<int64_t> leftSec(std::string name, int32_t cooltimeSec) {
    DateTime stamp = co_await GetStamp(name);
    co_return co_await tool::LeftSec(stamp, static_cast<float>(cooltimeSec));
}

engine::Task<bool> isFinish(std::string name, int32_t cooltimeSec) {
    int64_t left = co_await leftSec(std::move(name), cooltimeSec);
    co_return left <= 0;
}

engine::Task<std::string> strLeftTime(std::string name, int32_t cooltimeSec) {
    int64_t left = co_await leftSec(std::move(name), cooltimeSec);
    co_return tool::TimeString(static_cast<double>(left), "SEC");
}

engine::Task<bool> IsCheckedToday_daily() {
    DateTime stamp = co_await GetStamp("LASTTIME_CHECKED_DAILY");
    co_await engine::wait_real(0.3);
    DateTime today = co_await TrustedToday();
    co_return stamp.Date() == today;
}

engine::Task<void> CheckToday_daily() {
    co_await Check("LASTTIME_CHECKED_DAILY", 0);
}

engine::Task<bool> IsCheckedThisWeek_weekly() {
    DateTime today = co_await TrustedToday();
    DateTime monday = time::GetLastMonday(today);
    DateTime stamp = co_await GetStamp("LASTTIME_CHECKED_WEEKLY");
    co_await engine::wait_real(0.3);
    // A stamp from Tuesday still counts on the Sunday after, since both days share the same
    // Monday.
    co_return stamp >= monday;
}

engine::Task<void> CheckThisWeek_weekly() {
    co_await Check("LASTTIME_CHECKED_WEEKLY", 0);
}

}  // namespace qm::TimeManager_stamp

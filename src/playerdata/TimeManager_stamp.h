#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "engine/Task.h"

// Named instants of the trusted clock kept in the player data ("time_stamps"): cool-downs,
// their countdown labels and the lobby's day and week roll-over tests all go through here.
// Stamps are stored as "yyyyMMddHHmmss" texts (UTC, whole seconds). A stamp that is missing
// or whose text does not parse reads as one set 100 hours ago and is written back that way,
// so every cool-down of up to 100 hours is over and a damaged stamp never locks a feature.
// The asynchronous operations need the trusted clock (states::time); without it they throw
// std::logic_error into the awaiting caller. Main thread only.
namespace qm::TimeManager_stamp {

// True when the store holds the name (whatever its text).
bool isKey(const std::string& name);
// The stamp by the read rule above; a missing or unreadable stamp is rewritten in memory
// (not saved: it reaches the cloud with the next save of the group).
engine::Task<DateTime> GetStamp(std::string name);
// Sets the stamp to the trusted now plus `offsetSec` seconds, then awaits the group's save.
engine::Task<void> Check(std::string name, int32_t offsetSec);
// Removes the stamp (nothing when absent), then awaits the group's save either way.
engine::Task<void> Finish(std::string name);
// Whole seconds from the trusted now to stamp + `cooltimeSec`, truncated towards zero:
// positive while the cool-down runs, 0 or less once it is over.
engine::Task<int64_t> leftSec(std::string name, int32_t cooltimeSec);
// True once the cool-down is over (leftSec is 0 or less).
engine::Task<bool> isFinish(std::string name, int32_t cooltimeSec);
// The time left as a seconds duration text; empty once the cool-down is over.
engine::Task<std::string> strLeftTime(std::string name, int32_t cooltimeSec);

// Whether today's roll-over has run: the date of "LASTTIME_CHECKED_DAILY" is the trusted
// today. Takes at least 300 ms of real time.
engine::Task<bool> IsCheckedToday_daily();
// Records today's roll-over ("LASTTIME_CHECKED_DAILY" = now) and saves.
engine::Task<void> CheckToday_daily();
// Whether this week's roll-over has run: "LASTTIME_CHECKED_WEEKLY" lies at or after Monday
// 00:00 UTC of the trusted today's week. Takes at least 300 ms of real time.
engine::Task<bool> IsCheckedThisWeek_weekly();
// Records this week's roll-over ("LASTTIME_CHECKED_WEEKLY" = now) and saves.
engine::Task<void> CheckThisWeek_weekly();

// The stored form of an instant: its "yyyyMMddHHmmss" text, added or replacing; saves nothing.
void SetDateTimeStamp(const std::string& name, DateTime t);

// A stamp's stored text as it stands (nothing: missing), kept to put it back with Restore when
// a payout that restarted it is undone.
std::optional<std::string> Keep(const std::string& name);
// Puts the stamp back as kept (removes it when it was missing), then awaits the group's save.
engine::Task<void> Restore(std::string name, std::optional<std::string> kept);

}  // namespace qm::TimeManager_stamp

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An instant as the game holds it: milliseconds since 1970-01-01 00:00:00, read as UTC
// (the trusted clock gives UTC instants; stored texts carry no zone).
namespace qm {

struct DateTime {
    int64_t ms = 0;

    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime FromSeconds(int64_t s) { return {s * 1000}; }

    int year() const;
    int month() const;  // 1..12
    int day() const;    // 1..31
    int hour() const;
    int minute() const;
    int second() const;
    int dayOfWeek() const;  // 0 Sunday .. 6 Saturday
    DateTime Date() const;  // midnight of the same day

    DateTime AddSeconds(double s) const { return {ms + static_cast<int64_t>(s * 1000.0)}; }
    DateTime AddMilliseconds(int64_t d) const { return {ms + d}; }
    DateTime AddDays(int d) const { return {ms + static_cast<int64_t>(d) * 86400000}; }

    // "yyyyMMddHHmmss".
    std::string ToString14() const;
    // The instant of an exact "yyyyMMddHHmmss" text; empty for anything else.
    static std::optional<DateTime> Parse14(std::string_view text);

    auto operator<=>(const DateTime&) const = default;
};

// Milliseconds from a to b (b - a).
inline int64_t MillisBetween(DateTime a, DateTime b) {
    return b.ms - a.ms;
}

}  // namespace qm

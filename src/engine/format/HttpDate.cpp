/*
 * Reads the three HTTP date forms into milliseconds and writes the preferred one. Parse trims the
 * text, then lets the first word and the character after it choose the form, and a Reader walks
 * the rest strictly in order. All forms end in the same range checks and the same day arithmetic.
 * Format goes the other way, using the same name tables.
 */
#include "engine/format/HttpDate.h"

#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>

#include "engine/Time.h"

namespace engine::HttpDate {
namespace {

// Sunday comes first because Format indexes this by weekday number, where Sunday is 0.
constexpr std::array<const char*, 7> kShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool SameLetters(std::string_view a, std::string_view b) {
    // Lengths must agree, so "Sunday" does not match "Sun".
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A small cursor over the text; every reader answers false without moving on a mismatch.
struct Reader {
    std::string_view s;
    size_t at = 0;

    bool End() const { return at == s.size(); }
    bool Char(char c) {
        if (at < s.size() && s[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // Exactly `count` digits (or 1..count when `upTo`).
    bool Digits(int count, int& value, bool upTo = false) {
        // On "6 08" an exact count of 2 fails and puts the cursor back, while `upTo` accepts the
        // 6. `value` is overwritten in either case.
        size_t start = at;
        value = 0;
        while (at < s.size() && at - start < static_cast<size_t>(count) &&
               std::isdigit(static_cast<unsigned char>(s[at])))
            value = value * 10 + (s[at++] - '0');
        size_t n = at - start;
        if (n == static_cast<size_t>(count) || (upTo && n > 0)) return true;
        at = start;
        return false;
    }
    std::string_view Word() {
        size_t start = at;
        while (at < s.size() && std::isalpha(static_cast<unsigned char>(s[at]))) ++at;
        return s.substr(start, at - start);
    }
    bool Month(int& month) {
        // Word takes the whole run of letters, so "November" is refused rather than read as "Nov"
        // with a rest. The month is 1-based.
        size_t start = at;
        std::string_view w = Word();
        for (size_t i = 0; i < kMonths.size(); ++i)
            if (SameLetters(w, kMonths[i])) {
                month = static_cast<int>(i) + 1;
                return true;
            }
        at = start;
        return false;
    }
    bool Time(int& h, int& m, int& sec) {
        // A mismatch partway leaves the cursor after the parts already read. Parse gives up on the
        // whole text then, so nothing reads on from there.
        return Digits(2, h) && Char(':') && Digits(2, m) && Char(':') && Digits(2, sec);
    }
    bool Gmt() {
        size_t start = at;
        if (SameLetters(Word(), "GMT")) return true;
        at = start;
        return false;
    }
};

bool IsDayName(std::string_view w, bool longForm) {
    const auto& names = longForm ? kLongDays : kShortDays;
    for (const char* n : names)
        if (SameLetters(w, n)) return true;
    return false;
}

int YearOf(int64_t utcMs) {
    using namespace std::chrono;
    // floor rounds towards the past, so -1 ms falls in 1969; a plain division would round to 1970.
    sys_days day = floor<days>(sys_time<milliseconds>(milliseconds(utcMs)));
    return static_cast<int>(year_month_day(day).year());
}

std::optional<int64_t> Fail(std::string* error, std::string_view text, const char* why) {
    if (error) *error = "not an HTTP date (" + std::string(why) + "): '" + std::string(text) + "'";
    return std::nullopt;
}

}  // namespace

std::optional<int64_t> Parse(std::string_view text, int64_t referenceUtcMs, std::string* error) {
    std::string_view original = text;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);

    // `original` keeps the untrimmed text for error messages; the reader sees only the trimmed
    // one.
    Reader r{text};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::string_view dayName = r.Word();
    // A comma means one of the two GMT forms, told apart by a short or a long weekday name.
    // Without a comma only the asctime form is left.
    if (r.Char(',')) {
        if (!r.Char(' ')) return Fail(error, original, "no space after the weekday");
        if (IsDayName(dayName, false)) {
            // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT"
            if (!(r.Digits(2, day) && r.Char(' ') && r.Month(month) && r.Char(' ') && r.Digits(4, year) &&
                  r.Char(' ') && r.Time(hour, minute, second) && r.Char(' ') && r.Gmt() && r.End()))
                return Fail(error, original, "expected 'Www, DD Mmm YYYY HH:MM:SS GMT'");
        } else if (IsDayName(dayName, true)) {
            // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
            int yy = 0;
            if (!(r.Digits(2, day) && r.Char('-') && r.Month(month) && r.Char('-') && r.Digits(2, yy) &&
                  r.Char(' ') && r.Time(hour, minute, second) && r.Char(' ') && r.Gmt() && r.End()))
                return Fail(error, original, "expected 'Weekday, DD-Mmm-YY HH:MM:SS GMT'");
            // Starts in the reference's century and shifts by 100 to land in ref - 49 .. ref + 50.
            // With ref 2026, 94 gives 2094, which is past 2076 and becomes 1994, while 76 stays
            // 2076. With ref 2090, 10 gives 2010, which is not above 2040 and becomes 2110.
            int ref = YearOf(referenceUtcMs);
            year = ref / 100 * 100 + yy;
            if (year > ref + 50) year -= 100;
            if (year <= ref - 50) year += 100;
        } else {
            return Fail(error, original, "unknown weekday");
        }
    } else if (IsDayName(dayName, false) && r.Char(' ')) {
        // asctime: "Sun Nov  6 08:49:37 1994"
        if (!r.Month(month) || !r.Char(' ')) return Fail(error, original, "expected a month");
        // The result is ignored on purpose: "Nov  6" has a second space to skip, "Nov 16" has
        // none. The day is then read as one or two digits.
        r.Char(' ');  // a one-digit day is padded with a space
        if (!(r.Digits(2, day, true) && r.Char(' ') && r.Time(hour, minute, second) && r.Char(' ') &&
              r.Digits(4, year) && r.End()))
            return Fail(error, original, "expected 'Www Mmm DD HH:MM:SS YYYY'");
    } else {
        return Fail(error, original, "unknown form");
    }

    using namespace std::chrono;
    year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    // Refuses days such as 31 February, and must come before sys_days, which would turn them into
    // some other date.
    if (!ymd.ok()) return Fail(error, original, "no such day");
    // Second 60 is let through for leap seconds. It is simply added, so 23:59:60 gives the same
    // instant as 00:00:00 of the next day.
    if (hour > 23 || minute > 59 || second > 60) return Fail(error, original, "no such time of day");
    // 6 November 1994 is day 9075, or 784080000 seconds; 08:49:37 adds 31777, giving 784111777
    // before the step to milliseconds.
    int64_t daysSinceEpoch = sys_days(ymd).time_since_epoch().count();
    int64_t seconds = daysSinceEpoch * 86400 + hour * 3600 + minute * 60 + second;
    return seconds * 1000;
}

std::optional<int64_t> Parse(std::string_view text, std::string* error) {
    return Parse(text, DeviceClock::UtcNowMs(), error);
}

std::string Format(int64_t utcMs) {
    using namespace std::chrono;
    sys_time<milliseconds> t{milliseconds(utcMs)};
    // Flooring to the day keeps t - day at zero or more, also before 1970: -1 ms becomes 23:59:59
    // on 31 December 1969.
    sys_days day = floor<days>(t);
    year_month_day ymd(day);
    hh_mm_ss<seconds> tod(floor<seconds>(t - day));
    unsigned weekdayIndex = weekday(day).c_encoding();
    // A four-digit year makes 29 characters and the closing null.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s, %02u %s %04d %02d:%02d:%02d GMT", kShortDays[weekdayIndex],
                  static_cast<unsigned>(ymd.day()), kMonths[static_cast<unsigned>(ymd.month()) - 1],
                  static_cast<int>(ymd.year()), static_cast<int>(tod.hours().count()),
                  static_cast<int>(tod.minutes().count()), static_cast<int>(tod.seconds().count()));
    return buf;
}

}  // namespace engine::HttpDate

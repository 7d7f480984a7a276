/*
 * Converts between calendar fields and a signed millisecond count, without any time-zone step.
 * FromParts goes through DaysFromCivil to a day number; the accessors go back by splitting ms with
 * Days and MsOfDay, and the date part passes through CivilFromDays. Both directions must keep the
 * same day numbering, or a value would not survive ToString14 followed by Parse14.
 */
#include "core/DateTime.h"

#include <cctype>
#include <cstdio>

namespace qm {
namespace {

// Counts years from March, so the leap day falls last and the month lengths follow one formula.
// For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
// 719468 gives day 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int y, m, d;
};

// Undoes DaysFromCivil step by step; mp counts months from March, so 10 and 11 are January and
// February of the next civil year.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Rounds down where plain division rounds towards zero, so -1 ms belongs to day -1 and MsOfDay
// gives 86399999.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int64_t Days(int64_t ms) {
    return FloorDiv(ms, 86400000);
}
int64_t MsOfDay(int64_t ms) {
    return ms - Days(ms) * 86400000;
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return {((days * 24 + hour) * 60 + minute) * 60000 + static_cast<int64_t>(second) * 1000};
}

int DateTime::year() const {
    return CivilFromDays(Days(ms)).y;
}
int DateTime::month() const {
    return CivilFromDays(Days(ms)).m;
}
int DateTime::day() const {
    return CivilFromDays(Days(ms)).d;
}
int DateTime::hour() const {
    return static_cast<int>(MsOfDay(ms) / 3600000);
}
int DateTime::minute() const {
    return static_cast<int>(MsOfDay(ms) / 60000 % 60);
}
int DateTime::second() const {
    return static_cast<int>(MsOfDay(ms) / 1000 % 60);
}
int DateTime::dayOfWeek() const {
    int64_t d = Days(ms);  // 1970-01-01 was a Thursday
    // The added 7 lifts a negative remainder: day -1 gives (-1 + 11) % 7 = 3, Wednesday.
    return static_cast<int>(((d % 7) + 7 + 4) % 7);
}
DateTime DateTime::Date() const {
    return {Days(ms) * 86400000};
}

std::string DateTime::ToString14() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", year(), month(), day(), hour(), minute(),
                  second());
    return buf;
}

std::optional<DateTime> DateTime::Parse14(std::string_view s) {
    if (s.size() != 14) return std::nullopt;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    auto num = [&](size_t pos, size_t len) {
        int v = 0;
        for (size_t i = pos; i < pos + len; ++i) v = v * 10 + (s[i] - '0');
        return v;
    };
    int y = num(0, 4), mo = num(4, 2), d = num(6, 2), h = num(8, 2), mi = num(10, 2), se = num(12, 2);
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month test must precede the kDays lookup, which would otherwise read outside the table
    // for month 0 or 13.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || se > 59)
        return std::nullopt;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return std::nullopt;
    return FromParts(y, mo, d, h, mi, se);
}

}  // namespace qm

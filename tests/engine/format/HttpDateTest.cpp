/*
 * Checks reading and writing of HTTP dates as milliseconds since 1970 in UTC. Three written forms
 * are read, but only the preferred one is ever written. Parsing also takes a reference time, which
 * settles the century of two-digit years, so the tests pass a fixed one and do not depend on
 * today's date.
 */
#include <gtest/gtest.h>

#include "engine/format/HttpDate.h"

namespace {

using namespace engine;

constexpr int64_t kRef = 1767225600000;  // 2026-01-01 00:00:00 UTC
constexpr int64_t k1994 = 784111777000;  // 1994-11-06 08:49:37 UTC

TEST(HttpDate, ReadsAllThreeForms) {
    // The last entry shows that letter case and surrounding white space, including a line end left
    // from a header, do not matter.
    const char* forms[] = {
        "Sun, 06 Nov 1994 08:49:37 GMT",   // preferred
        "Sunday, 06-Nov-94 08:49:37 GMT",  // obsolete RFC 850
        "Sun Nov  6 08:49:37 1994",        // obsolete asctime
        "  sun, 06 NOV 1994 08:49:37 gmt\r\n",
    };
    for (const char* text : forms) {
        std::string error;
        std::optional<int64_t> t = HttpDate::Parse(text, kRef, &error);
        ASSERT_TRUE(t) << text << ": " << error;
        EXPECT_EQ(*t, k1994) << text;
    }
}

TEST(HttpDate, FormatsAndReadsBackInEveryForm) {
    // The rows sit on edges: the epoch itself, the leap day of 2000 (a century year, but divisible
    // by 400), the last second of a leap day and of a year, and 2^31 seconds, one more than a
    // signed 32-bit count can hold.
    const std::pair<int64_t, const char*> table[] = {
        {0, "Thu, 01 Jan 1970 00:00:00 GMT"},
        {k1994, "Sun, 06 Nov 1994 08:49:37 GMT"},
        {951782400000, "Tue, 29 Feb 2000 00:00:00 GMT"},
        {1709251199000, "Thu, 29 Feb 2024 23:59:59 GMT"},
        {1767225599000, "Wed, 31 Dec 2025 23:59:59 GMT"},
        {2147483648000, "Tue, 19 Jan 2038 03:14:08 GMT"},
    };
    for (const auto& [ms, text] : table) {
        EXPECT_EQ(HttpDate::Format(ms), text);
        EXPECT_EQ(HttpDate::Parse(text, kRef), ms) << text;
    }
    // The same instants written in the two obsolete forms.
    EXPECT_EQ(HttpDate::Parse("Thursday, 29-Feb-24 23:59:59 GMT", kRef), 1709251199000);
    EXPECT_EQ(HttpDate::Parse("Thu Feb 29 23:59:59 2024", kRef), 1709251199000);
    // The asctime form pads a one-digit day with a space, so two spaces stand before the 1.
    EXPECT_EQ(HttpDate::Parse("Thu Jan  1 00:00:00 1970", kRef), 0);
    // 999 ms past second 37 still gives 37: the time is cut and not rounded.
    EXPECT_EQ(HttpDate::Format(k1994 + 999), "Sun, 06 Nov 1994 08:49:37 GMT") << "milliseconds dropped";
}

TEST(HttpDate, TwoDigitYearsLieWithinFiftyYearsOfNow) {
    // Seen from 2026: 76 is 2076 (50 years ahead), 77 is 1977 (it would be 51 years ahead).
    EXPECT_EQ(*HttpDate::Parse("Wednesday, 01-Jan-76 00:00:00 GMT", kRef), 3345062400000);
    EXPECT_EQ(*HttpDate::Parse("Saturday, 01-Jan-77 00:00:00 GMT", kRef), 220924800000);
    // 00 is read as 2000, 26 years back from the reference. 2100 would be 74 years ahead and so
    // out of reach.
    EXPECT_EQ(*HttpDate::Parse("Saturday, 01-Jan-00 00:00:00 GMT", kRef), 946684800000);
}

TEST(HttpDate, RefusesMalformedDates) {
    // Besides plain nonsense, these have a missing or wrong zone, days that the month lacks (29
    // February in 2023), hour 24, minute 60, trailing text, and year or day widths that belong to
    // another form.
    for (const char* text :
         {"", "yesterday", "Sun, 06 Nov 1994 08:49:37", "Sun, 06 Nov 1994 08:49:37 UTC",
          "Sun, 6 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 94 08:49:37 GMT", "Sun, 30 Feb 2024 08:49:37 GMT",
          "Sun, 29 Feb 2023 08:49:37 GMT", "Sun, 06 Foo 1994 08:49:37 GMT", "Sun, 06 Nov 1994 24:00:00 GMT",
          "Sun, 06 Nov 1994 08:60:00 GMT", "Xyz, 06 Nov 1994 08:49:37 GMT",
          "Sunday, 06-Nov-1994 08:49:37 GMT", "Sun Nov  6 08:49:37 94", "Sun, 06 Nov 1994 08:49:37 GMT extra",
          "1994-11-06T08:49:37Z"}) {
        std::string error;
        EXPECT_FALSE(HttpDate::Parse(text, kRef, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace

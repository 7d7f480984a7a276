/*
 * Checks the short date format of each listed culture and how the current culture is derived from
 * the device locale.
 */
#include <gtest/gtest.h>

#include "core/culture.h"
#include "engine/device/Device.h"

using namespace qm;

namespace {

// The day 3 and month 2 differ, so a swapped order shows. The Thai year is the Buddhist one, 2025
// + 543 = 2568, and an unknown culture gets month/day/year with leading zeros.
TEST(Culture, ShortDatesOfTheCultures) {
    const DateTime date = DateTime::FromParts(2025, 2, 3, 23, 59);
    struct Case {
        const char* culture;
        const char* text;
    } cases[] = {
        {"en-US", "2/3/2025"},   {"en", "2/3/2025"},      {"de-DE", "03.02.2025"}, {"fr-FR", "03/02/2025"},
        {"ko-KR", "2025-02-03"}, {"ja-JP", "2025/02/03"}, {"zh-TW", "2025/2/3"},   {"th-TH", "3/2/2568"},
        {"", "02/03/2025"},      {"xx-YY", "02/03/2025"},
    };
    for (const Case& c : cases) EXPECT_EQ(culture::ShortDate(date, c.culture), c.text) << c.culture;
}

TEST(Culture, TheCurrentCultureComesFromTheDeviceLocale) {
    struct Case {
        const char* locale;
        const char* culture;
    } cases[] = {{"ko_KR.UTF-8", "ko-KR"}, {"de_DE@euro", "de-DE"}, {"en", "en"}, {"C", ""}, {"POSIX", ""}};
    for (const Case& c : cases) {
        engine::DeviceOverrides d;
        d.language = c.locale;
        engine::Device::SetOverrides(d);
        EXPECT_EQ(culture::Current(), c.culture) << c.locale;
    }
    // The overrides are global, so they are cleared for the tests that follow.
    engine::Device::SetOverrides({});
}

}  // namespace

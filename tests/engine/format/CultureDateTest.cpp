/*
 * Checks the short date text per culture, with an unknown culture falling back to the en-US form.
 */
#include <gtest/gtest.h>

#include "engine/format/CultureDate.h"

namespace {

TEST(CultureDate, EachCultureWritesItsShortDate) {
    struct Case {
        const char* culture;
        const char* march4;  // 2026-03-04
        const char* dec25;   // 2026-12-25
    } cases[] = {
        {"en-US", "3/4/2026", "12/25/2026"},   {"es-ES", "04/03/2026", "25/12/2026"},
        {"fr-FR", "04/03/2026", "25/12/2026"}, {"de-DE", "04.03.2026", "25.12.2026"},
        {"ru-RU", "04.03.2026", "25.12.2026"}, {"pt-BR", "04/03/2026", "25/12/2026"},
        {"th-TH", "4/3/2569", "25/12/2569"},  // Buddhist era
        {"vi-VN", "04/03/2026", "25/12/2026"}, {"id-ID", "04/03/2026", "25/12/2026"},
        {"ko-KR", "2026-03-04", "2026-12-25"}, {"zh-CN", "2026/3/4", "2026/12/25"},
        {"zh-TW", "2026/3/4", "2026/12/25"},   {"ja-JP", "2026/03/04", "2026/12/25"},
        {"xx-XX", "3/4/2026", "12/25/2026"},  // unknown: as en-US
    };
    for (const Case& c : cases) {
        // In 4 March both day and month have one digit and differ, so the date shows both their
        // order and any zero padding. The Thai year is 2026 + 543 = 2569.
        EXPECT_EQ(engine::CultureDate::ShortDate(c.culture, 2026, 3, 4), c.march4) << c.culture;
        EXPECT_EQ(engine::CultureDate::ShortDate(c.culture, 2026, 12, 25), c.dec25) << c.culture;
        // An unknown culture still gets a date, so Known is the way to tell it apart. The
        // std::string makes this compare text and not two pointers.
        EXPECT_EQ(engine::CultureDate::Known(c.culture), std::string(c.culture) != "xx-XX") << c.culture;
    }
}

}  // namespace

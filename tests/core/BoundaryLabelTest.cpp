/*
 * Checks the labels that count down to the next day and the next week, first as text computed for
 * given moments and then as components on the scene that follow the game's clock. The sheets are
 * parsed first because the expected prefix comes from their texts.
 */
#include <gtest/gtest.h>

#include "support/GameSheets.h"

#include "core/states.h"
#include "core/time.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "playerdata/timer_leftTime.h"
#include "sheets/json.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

TEST(BoundaryLabels, CountToTheNextUtcMidnightAndMonday) {
    qmtest::TestGame game;
    ASSERT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
    const std::string p = json::strUI(252) + " : ";
    timer_leftTime_daily daily;
    timer_leftTime_weekly weekly;
    struct Case {
        DateTime now;
        const char* daily;
        const char* weekly;
    } cases[] = {
        {DateTime::FromParts(2026, 4, 8, 22, 30, 0), "1h 30m", "4d 1h"},   // a Wednesday
        {DateTime::FromParts(2026, 4, 13, 0, 0, 5), "23h 59m", "6d 23h"},  // Monday just past midnight
        {DateTime::FromParts(2026, 4, 12, 23, 59, 30), "30s", "30s"},      // Sunday's last half minute
        {DateTime::FromParts(2026, 4, 12, 23, 5, 7), "54m 53s", "54m 53s"},
    };
    // Two units at most are shown and the rest is cut off, not rounded. From Wednesday 22:30 it is
    // 4 days, 1 hour and 30 minutes to Monday, which reads "4d 1h".
    for (const auto& c : cases) {
        EXPECT_EQ(daily.TextAt(c.now), p + c.daily) << c.now.ToString14();
        EXPECT_EQ(weekly.TextAt(c.now), p + c.weekly) << c.now.ToString14();
    }

    // On the scene: the weekly label rests while the game is paused, the daily one does not.
    states::time = &engine::FindPath("_system")->AddComponent<qm::time>();
    game.SetClock("20260408223000");
    auto& canvas = *engine::FindPath("canvas");
    auto& d = canvas.CreateChild("d").AddComponent<engine::ui::Text>();
    auto& w = canvas.CreateChild("w").AddComponent<engine::ui::Text>();
    d.gameObject().AddComponent<timer_leftTime_daily>().Init(d);
    w.gameObject().AddComponent<timer_leftTime_weekly>().Init(w);
    // Stopped before the first frame, so the weekly label has had no chance to write anything.
    engine::Time::SetTimeScale(0);
    game.WaitReal(1.0);
    // One second after 22:30:00 there are 1 hour, 29 minutes and 59 seconds left. Only the start
    // is compared, so whatever follows the minutes does not matter.
    EXPECT_EQ(d.text().rfind(p + "1h 29m", 0), 0u) << d.text();
    EXPECT_EQ(w.text(), "");
    engine::Time::SetTimeScale(1);
    game.WaitReal(1.0);
    EXPECT_EQ(w.text(), p + "4d 1h");
}

}  // namespace

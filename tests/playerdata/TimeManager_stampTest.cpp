/*
 * Checks the stamp store behind cool-downs and the daily and weekly roll-overs. Stamps are
 * 14-digit date texts in userData::data_timeStamps; the tests plant or clear them there, set the
 * device clock, run the TimeManager_stamp tasks to their end, then look at the answer, the store
 * and the upload queue. Store, queue and clock are global, so a step has to clear what an earlier
 * one left before its own effect can be judged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "core/prefs.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "playerdata/userData_ingame.h"
#include "playerdata/userData_transfer.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

// The game with its clock on the device time (no web source), the device at `now`.
struct Stamps {
    // A member, so the game already exists when the constructor body looks up "_system".
    qmtest::TestGame game;
    Stamps() {
        qm::time::url = "";
        states::time = &engine::FindPath("_system")->AddComponent<qm::time>();
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // before the game goes away.
    ~Stamps() { states::time = nullptr; }
    void At(DateTime now) { engine::DeviceClock::Set(now.ms); }
    // Drives frames until the task ends or the limit of 5 is reached. Rethrowing before the result
    // is read makes an exception inside the task fail the test here.
    template <class T>
    T Run(engine::Task<T> t) {
        game.Runtime().RunUntil([&] { return t.IsDone(); }, 5);
        EXPECT_TRUE(t.IsDone());
        t.RethrowIfError();
        return t.Result();
    }
    void Run(engine::Task<void> t) {
        game.Runtime().RunUntil([&] { return t.IsDone(); }, 5);
        EXPECT_TRUE(t.IsDone());
        t.RethrowIfError();
    }
    // The stamps are uploaded as one group, so a single queue entry stands for a change to
    // whichever stamp.
    bool Queued() {
        auto& q = userData_transfer::que();
        return std::find(q.begin(), q.end(), "time_stamps") != q.end();
    }
};

const DateTime kNow = DateTime::FromParts(2026, 4, 8, 12, 0, 0);  // a Wednesday

TEST(TimeStamps, AMissingOrUnreadableStampReadsAsOneHundredHoursAgoAndIsWrittenBack) {
    Stamps s;
    s.At(kNow);
    // 360,000 s before noon on 8 April is four days and four hours earlier, "20260404080000".
    const std::string hundredHoursAgo = kNow.AddSeconds(-100 * 3600).ToString14();
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool finishedAfterAnHour;
        std::string storedAfter;
    } cases[] = {
        {"missing", std::nullopt, true, hundredHoursAgo},
        {"garbage", "not a time", true, hundredHoursAgo},
        {"short", "2026040812000", true, hundredHoursAgo},
        {"no such month", "20261340120000", true, hundredHoursAgo},
        {"empty", "", true, hundredHoursAgo},
        {"readable", "20260408113000", false, "20260408113000"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty store, so "missing" really is missing and no rewritten
        // stamp carries over.
        userData::data_timeStamps.clear();
        if (c.stored) userData::data_timeStamps[c.name] = *c.stored;
        EXPECT_EQ(s.Run(TimeManager_stamp::isFinish(c.name, 3600)), c.finishedAfterAnHour) << c.name;
        // Asked before the lookup with [] below, which would insert an absent key by itself.
        EXPECT_TRUE(TimeManager_stamp::isKey(c.name)) << c.name;
        EXPECT_EQ(userData::data_timeStamps[c.name], c.storedAfter) << c.name;
        EXPECT_FALSE(s.Queued()) << c.name << ": reading saves nothing";
    }
    // A rewritten stamp stays readable: its cool-downs of up to 100 hours stay over.
    EXPECT_TRUE(s.Run(TimeManager_stamp::isFinish("garbage", 99 * 3600)));
    // A cool-down that is over gives an empty text rather than a zero time.
    EXPECT_EQ(s.Run(TimeManager_stamp::strLeftTime("garbage", 3600)), "");
}

TEST(TimeStamps, CoolDownsCountFromTheWholeSecondOfTheCheckAndSave) {
    Stamps s;
    // The 400 ms make the rounding visible: the stamp is cut to 12:00:00, so later times are
    // measured from there and not from 12:00:00.4.
    s.At(kNow.AddMilliseconds(400));
    s.Run(TimeManager_stamp::Check("shop_61", 0));
    EXPECT_EQ(userData::data_timeStamps["shop_61"], "20260408120000") << "the fraction is dropped";
    EXPECT_TRUE(s.Queued());
    // The seconds left are cut toward zero: 0.4 s after the stamp 59.6 becomes 59, and at 59.4 s
    // the remaining 0.6 becomes 0. A cool-down counts as over from that 0 on, and the number goes
    // negative afterwards, 60 - 75 = -15.
    struct Step {
        double after;  // seconds since the whole second of the check
        int64_t left;
        bool over;
    } steps[] = {{0.4, 59, false}, {30.4, 29, false}, {59.4, 0, true}, {60.0, 0, true}, {75.0, -15, true}};
    for (const auto& st : steps) {
        s.At(kNow.AddSeconds(st.after));
        EXPECT_EQ(s.Run(TimeManager_stamp::leftSec("shop_61", 60)), st.left) << st.after;
        EXPECT_EQ(s.Run(TimeManager_stamp::isFinish("shop_61", 60)), st.over) << st.after;
    }
    // A stamp in the future.
    s.At(kNow);
    // The second argument moves the stamp ahead of now, here to 12:02:00, so a cool-down of 0
    // still has 120 s to run.
    s.Run(TimeManager_stamp::Check("discount", 120));
    EXPECT_EQ(s.Run(TimeManager_stamp::leftSec("discount", 0)), 120);
    EXPECT_EQ(s.Run(TimeManager_stamp::strLeftTime("discount", 0)), tool::TimeString(120, "SEC"));
    s.At(kNow.AddSeconds(120));
    EXPECT_TRUE(s.Run(TimeManager_stamp::isFinish("discount", 0)));

    // Finish removes a stamp and saves even when there was none.
    userData_transfer::que().clear();
    // The queue was emptied just above because the earlier Check calls had put the group there;
    // only Finish can have queued it now.
    s.Run(TimeManager_stamp::Finish("challenge_part"));
    EXPECT_TRUE(s.Queued());
    s.Run(TimeManager_stamp::Finish("discount"));
    EXPECT_FALSE(TimeManager_stamp::isKey("discount"));
    EXPECT_TRUE(TimeManager_stamp::isKey("shop_61"));
}

// A day matches by UTC date and a week runs from Monday 00:00 to Sunday. A missing stamp reads as
// 100 hours ago, which gives the Friday limit: Friday 04:00 less 100 hours is Monday 00:00, this
// week, while 03:59:59 falls on Sunday 23:59:59, last week.
TEST(TimeStamps, DailyAndWeeklyTestsAroundUtcMidnightAndMonday) {
    Stamps s;
    // 2026-04-13 is a Monday.
    const auto at = [](int day, int h, int m, int sec) {
        return DateTime::FromParts(2026, 4, day, h, m, sec);
    };
    struct Case {
        const char* name;
        bool weekly;
        std::optional<DateTime> stamp;
        DateTime now;
        bool checked;
    } cases[] = {
        {"daily, yesterday's last second", false, at(12, 23, 59, 59), at(13, 0, 0, 0), false},
        {"daily, today's first second", false, at(13, 0, 0, 0), at(13, 23, 59, 59), true},
        {"daily, missing", false, std::nullopt, at(13, 12, 0, 0), false},
        {"weekly, Sunday 23:59", true, at(12, 23, 59, 0), at(13, 0, 0, 0), false},
        {"weekly, Monday 00:00 until Sunday", true, at(13, 0, 0, 0), at(19, 23, 59, 59), true},
        {"weekly, missing before Friday 04:00", true, std::nullopt, at(17, 3, 59, 59), false},
        {"weekly, missing from Friday 04:00", true, std::nullopt, at(17, 4, 0, 0), true},
        {"weekly, missing on Sunday", true, std::nullopt, at(19, 22, 0, 0), true},
    };
    for (const auto& c : cases) {
        userData::data_timeStamps.clear();
        const char* key = c.weekly ? "LASTTIME_CHECKED_WEEKLY" : "LASTTIME_CHECKED_DAILY";
        if (c.stamp) userData::data_timeStamps[key] = c.stamp->ToString14();
        s.At(c.now);
        // Started here without being run to its end, so that the wait inside it can be observed.
        engine::Task<bool> t = c.weekly ? TimeManager_stamp::IsCheckedThisWeek_weekly()
                                        : TimeManager_stamp::IsCheckedToday_daily();
        // Just short of the 300 ms, so a task that answered early would already be done.
        s.game.WaitReal(0.28);
        EXPECT_FALSE(t.IsDone()) << c.name << ": the test waits 300 ms of real time";
        // Run takes the task by value and a task is handed over by move; it picks up the wait
        // where the frames above left it.
        EXPECT_EQ(s.Run(std::move(t)), c.checked) << c.name;
    }
    // Recording the roll-over makes the tests answer true.
    s.At(at(15, 9, 0, 0));
    // The two roll-overs use separate keys, so each has to be recorded for its own test to answer
    // true.
    s.Run(TimeManager_stamp::CheckToday_daily());
    s.Run(TimeManager_stamp::CheckThisWeek_weekly());
    EXPECT_TRUE(s.Run(TimeManager_stamp::IsCheckedToday_daily()));
    EXPECT_TRUE(s.Run(TimeManager_stamp::IsCheckedThisWeek_weekly()));
}

}  // namespace

namespace {

// The reset forgets the stamps and the earlier version's keys, writing nothing anew.
TEST(TimeStamps, TheResetEmptiesTheStoreAndDeletesTheOldKeysWithoutSaving) {
    Stamps s;
    s.At(kNow);
    // Puts a stamp in the store and the group in the queue, so the reset has something to forget.
    s.Run(TimeManager_stamp::Check("review", 0));
    prefs::Save_string("data_ingame", "string|x");
    prefs::Save_string("data_time_stamps", "dic_string_string|{}");
    prefs::Save_string("data_sys", "string|kept");
    // Drops the entry made by Check, so that a later one could come only from the reset.
    userData_transfer::que().clear();

    userData_ingame::Reset();
    EXPECT_TRUE(userData::data_timeStamps.empty());
    EXPECT_FALSE(TimeManager_stamp::isKey("review"));
    EXPECT_FALSE(prefs::Is("data_ingame"));
    EXPECT_FALSE(prefs::Is("data_time_stamps"));
    EXPECT_TRUE(prefs::Is("data_sys")) << "other keys stay";
    EXPECT_FALSE(s.Queued()) << "nothing saved";
}

}  // namespace

/*
 * Checks what the tracking functions leave behind in three places: JSON lines in the analytics
 * file, entries in userData::data_log and counters in userData::data_player_stats. Events reads
 * the file back and LogEntries lets frames run before it reads the log. The stored stage start,
 * the play time and the log are shared state that outlives a call, so the stage table sets them
 * anew before each case.
 */
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "accounts/anal.h"
#include "core/states.h"
#include "core/time.h"
#include "engine/Scene.h"
#include "playerdata/userData.h"
#include "services/LocalAnalytics.h"
#include "services/LocalFirebaseApp.h"
#include "support/BackendFixture.h"

namespace {

using namespace qm;
using nlohmann::json;

class AnalyticsEventsTest : public qmtest::ZavodFixture {
  protected:
    // states::time is a plain global pointer to a component in this test's scene. The destructor
    // clears it before the fixture base is torn down, so it does not outlast the object it points
    // to.
    AnalyticsEventsTest() { states::time = &engine::CreateObject("_system").AddComponent<qm::time>(); }
    ~AnalyticsEventsTest() override { states::time = nullptr; }

    // Every event written so far, as {"event", "params"}.
    std::vector<json> Events() {
        std::vector<json> out;
        // A file that does not exist leaves the stream failed, so the loop does not run and the
        // result is empty. The checks for "no event yet" rest on this.
        std::ifstream in(svc.analytics().path());
        for (std::string line; std::getline(in, line);) {
            json e = json::parse(line);
            // An event without "params" gets an empty object here, so the cases can compare it
            // with json::object().
            out.push_back({{"event", e["event"]}, {"params", e.value("params", json::object())}});
        }
        return out;
    }
    // The activity-log entries without their time part, once the trusted clock has answered.
    std::vector<std::string> LogEntries() {
        runtime.RunFrames(5);
        std::vector<std::string> out;
        // Drops everything up to and including the first '*'. For a line without one, find gives
        // npos and npos + 1 wraps to 0, so the whole line is kept and shows up in the comparison.
        for (auto& line : userData::data_log) out.push_back(line.substr(line.find('*') + 1));
        return out;
    }
};

TEST_F(AnalyticsEventsTest, StageEventsAndTheirActivityLogEntries) {
    struct Case {
        const char* name;
        int storedStart;  // stage_start_time before the call; -1: never set
        // The play time at the moment of the call. A clear or fail reports it minus the stored
        // start: 160 - 100 = 60 for the tiny stage, and the full 500 when no start is stored.
        int playtime;
        std::function<void()> call;
        std::vector<json> events;
        std::vector<std::string> entries;
    };
    // Stage ids count from 0 but are reported from 1, so id 2 becomes "3"; a lost infinite run
    // reports its 754 seconds unchanged. A log entry is 6, 7 or 8 for start, clear or fail, then
    // the type's first letter, then the stage, as in "7t_12". The challenge map has neither a
    // second event nor a log entry.
    const std::vector<Case> cases = {
        {"start of general stage id 2",
         -1,
         40,
         [] { anal::Tracking_stage_start("general", 2); },
         {{{"event", "stage_start"}, {"params", {{"stage", "3"}, {"type", "general"}}}},
          {{"event", "general_start_3"}, {"params", json::object()}}},
         {"6g_3"}},
        {"start of an infinite run",
         -1,
         40,
         [] { anal::Tracking_stage_start("infinite", 0); },
         {{{"event", "stage_start"}, {"params", {{"stage", "infinite"}, {"type", "infinite"}}}},
          {{"event", "infinite_start"}, {"params", json::object()}}},
         {"6i_1"}},
        {"start of a challenge map",
         -1,
         40,
         [] { anal::Tracking_stage_start("challenge_chip", 4); },
         {{{"event", "stage_start"}, {"params", {{"stage", "5"}, {"type", "challenge_chip"}}}}},
         {}},
        {"clear of tiny stage id 11",
         100,
         160,
         [] { anal::Tracking_stage_clear("tiny", 11); },
         {{{"event", "stage_clear"}, {"params", {{"stage", "12"}, {"type", "tiny"}, {"playtime", 60}}}},
          {{"event", "tiny_clear_12"}, {"params", json::object()}}},
         {"7t_12"}},
        {"clear with no start stored",
         -1,
         500,
         [] { anal::Tracking_stage_clear("general", 0); },
         {{{"event", "stage_clear"}, {"params", {{"stage", "1"}, {"type", "general"}, {"playtime", 500}}}},
          {{"event", "general_clear_1"}, {"params", json::object()}}},
         {"7g_1"}},
        {"infinite run lost after 754 s",
         1000,
         1900,
         [] { anal::Tracking_stage_fail("infinite", 754); },
         {{{"event", "stage_fail"}, {"params", {{"stage", "754"}, {"type", "infinite"}, {"playtime", 900}}}},
          {{"event", "infinite_fail"}, {"params", json::object()}}},
         {"8i_754"}},
        {"boss stage id 0 lost",
         10,
         70,
         [] { anal::Tracking_stage_fail("boss", 0); },
         {{{"event", "stage_fail"}, {"params", {{"stage", "1"}, {"type", "boss"}, {"playtime", 60}}}},
          {{"event", "boss_fail_1"}, {"params", json::object()}}},
         {"8b_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the events of the case before, so Events returns just those of this call.
        std::remove(svc.analytics().path().c_str());
        userData::data_log.clear();
        if (c.storedStart < 0)
            storage.prefs().Delete("stage_start_time");
        else
            anal::stage_start_time(c.storedStart);
        userData::playtime(c.playtime);
        c.call();
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(LogEntries(), c.entries);
    }
    // The last case left the play time at 70 and a stored start of 10, so reading 70 afterwards
    // shows that the start replaced the old value.
    anal::Tracking_stage_start("general", 2);
    EXPECT_EQ(anal::stage_start_time(), 70) << "a start remembers the play time";
}

TEST_F(AnalyticsEventsTest, SourceAndSinkRaiseTheirCountersOnly) {
    // Starts with one counter that already exists, to tell raising a counter from creating one.
    userData::data_player_stats = {{"COUNT_BATTLE", 4}};
    anal::Check_source("gem", 5, "", -1);
    EXPECT_EQ(userData::data_player_stats.at("source_gem"), 5) << "a new counter keeps the case it was given";
    anal::Check_source("gem", 7, "", -1);
    anal::Check_source("gem", 0, "", -1);
    anal::Check_source("diamond", 3, "", -1);
    anal::Check_source("COUNT_BATTLE", 1, "", -1);
    anal::Check_source("stone_death", 9, "", -1);
    anal::Check_sink("gem", 20, "", -1);
    anal::Check_sink("diamond", -2, "", -1);
    anal::Check_sink("box", 1, "box", 3);
    anal::Check_sink("box", 10, "box", 3);
    anal::Check_sink("stone_death", 5, "", -1);
    // SOURCE_GEM is 5 + 7 = 12: the second call raised the counter and moved it to the upper-case
    // key, while counters touched once keep their lower-case names. COUNT_BATTLE is raised under
    // its own name, 4 + 1. Opened boxes go to COUNT_OPENBOX, 1 + 10 = 11. The zero and negative
    // amounts and both stone_death calls leave no trace.
    EXPECT_EQ(userData::data_player_stats, (userData::IntRecord{{"COUNT_BATTLE", 5},
                                                                {"SOURCE_GEM", 12},
                                                                {"source_diamond", 3},
                                                                {"sink_gem", 20},
                                                                {"COUNT_OPENBOX", 11}}));
}

TEST_F(AnalyticsEventsTest, ASaleIsSentOnceTheAnalyticsAppExists) {
    anal::Tracking_sales(61);
    // This first sale is dropped and not queued: the final check finds one item_sold event, not
    // two.
    EXPECT_TRUE(Events().empty());
    svc.firebaseApp().CheckAndFixDependencies([](const services::DependencyResult&) {});
    // The dependency check finishes over later frames, and the default instance is created only
    // after it.
    runtime.RunFrames(20);
    ASSERT_TRUE(svc.firebaseApp().CreateDefaultInstance());
    anal::Tracking_sales(61);
    EXPECT_EQ(Events(),
              (std::vector<json>{{{"event", "item_sold"}, {"params", {{"item_id", 61}, {"quantity", 1}}}}}));
}

}  // namespace

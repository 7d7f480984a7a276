/*
 * Checks the local analytics log, a file with one JSON object per line. Events and crash reports
 * are written to the same file, so each test reads it back whole and counts lines to show both
 * what was written and what was dropped. Uncaught exceptions reach it only after
 * SetReportUncaughtExceptionsAsFatal has been called.
 */
#include <sstream>

#include "ServiceFixture.h"
#include "engine/Task.h"
#include "services/LocalAnalytics.h"

namespace {

using namespace services;

class AnalyticsTest : public svctest::ServiceTest {
  protected:
    // Reads the file afresh on each call. A file that was not created yet gives no lines, and a
    // line that is not valid JSON throws and fails the test.
    std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(analytics.path());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    LocalAnalytics analytics{dataDir()};
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLines) {
    analytics.LogEvent("infinite_start");
    analytics.LogEvent("stage_clear",
                       {{"stage", "754"}, {"type", "infinite"}, {"playtime", int64_t{1234567890123}}});
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "infinite_start");
    EXPECT_TRUE(lines[0]["params"].empty());
    EXPECT_EQ(lines[0]["time_ms"], svctest::kStartMs);
    EXPECT_EQ(lines[1]["params"]["stage"], "754") << "a text stays a text";
    EXPECT_EQ(lines[1]["params"]["playtime"], 1234567890123) << "a 64-bit integer stays a number";
    // The JSON object sorts its keys, so "playtime" comes before "stage" and "type" although it
    // was passed last.
    EXPECT_EQ(lines[1]["params"].begin().key(), "playtime") << "the object keeps its JSON order";
}

TEST_F(AnalyticsTest, EventsThatBreakTheNamingRulesAreDropped) {
    // One broken rule per entry: a space, a leading digit, a reserved prefix, a name of 41
    // letters, a bad parameter name, and a value of 101 letters. A bad parameter drops the whole
    // event.
    const std::vector<std::pair<std::string, std::vector<Parameter>>> bad = {
        {"stage start", {}},
        {"1st_stage", {}},
        {"firebase_stage", {}},
        {std::string(41, 'a'), {}},
        {"stage_start", {{"bad name", "x"}}},
        {"stage_start", {{"stage", std::string(101, 'x')}}},
    };
    for (const auto& [name, params] : bad) analytics.LogEvent(name, params);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(engine::LogContains("Analytics: the event"));
    // Digits after the first letter are allowed, and the log still accepts events after the drops.
    analytics.LogEvent("tiny_start_12");
    EXPECT_EQ(Lines().size(), 1u);
}

engine::Task<void> Throws() {
    // Moves the throw to a later frame, where the detached task has no caller left to catch it.
    co_await engine::next_frame();
    throw std::runtime_error("boom");
}

TEST_F(AnalyticsTest, UncaughtExceptionsAreReportedOnceTheCrashReporterIsSetUp) {
    Throws().Detach();
    runtime_.RunFrames(2);
    EXPECT_TRUE(Lines().empty()) << "not before the reporter is set up";
    analytics.SetReportUncaughtExceptionsAsFatal(true);
    Throws().Detach();
    runtime_.RunFrames(2);
    // Passing false keeps the reporting on and only marks later reports as not fatal.
    analytics.SetReportUncaughtExceptionsAsFatal(false);
    engine::LogError("an ordinary error");
    Throws().Detach();
    runtime_.RunFrames(2);
    auto lines = Lines();
    // Two throws after the set-up make two lines; the first throw and the ordinary error add none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0]["crash"].get<std::string>().find("boom"), std::string::npos);
    EXPECT_TRUE(lines[0]["fatal"]);
    EXPECT_FALSE(lines[1]["fatal"]);
}

}  // namespace

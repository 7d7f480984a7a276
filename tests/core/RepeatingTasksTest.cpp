// The trusted clock's three repeating tasks, with their bodies replaced by slow stand-ins.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/time.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/System_checker.h"

using namespace qm;

namespace {

TEST(RepeatingTasks, FirstRunOnePeriodAfterStartAndPeriodsKeptWhileABodyIsBusy) {
    engine::Runtime rt;
    std::map<std::string, std::vector<double>> runs;  // operation -> real seconds since the clock started
    int busy = 0;
    double started = -1;
    System_checker::replaceBody = [&](std::string_view op) -> engine::Task<void> {
        runs[std::string(op)].push_back(engine::Time::realtimeSinceStartup() - started);
        ++busy;
        co_await engine::wait_real(1000);  // far longer than any period
        --busy;
    };
    engine::CreateObject("_system").AddComponent<qm::time>();
    rt.Frame();  // the component starts in this frame
    started = engine::Time::realtimeSinceStartup();
    engine::Time::SetTimeScale(0);  // real-time periods: a paused game does not hold them
    rt.RunUntil([] { return false; }, 1250);
    System_checker::replaceBody = nullptr;

    auto near = [](const std::vector<double>& got, const std::vector<double>& want) {
        if (got.size() != want.size()) return false;
        for (size_t i = 0; i < got.size(); ++i)
            if (std::abs(got[i] - want[i]) > 0.05) return false;
        return true;
    };
    const std::map<std::string, std::vector<double>> want = {
        {"Check_firebase_setting", {600, 1200}},
        {"Check_chargeDeathstone", {600, 1200}},
        {"Check_upload_playdata", {120, 240, 360, 480, 600, 720, 840, 960, 1080, 1200}},
    };
    for (const auto& [op, times] : want) {
        std::string seen;
        for (double t : runs[op]) seen += std::to_string(t) + " ";
        EXPECT_TRUE(near(runs[op], times)) << op << " ran at " << seen;
    }
    EXPECT_EQ(runs.size(), want.size());
    EXPECT_GT(busy, 3) << "bodies are started, not awaited";
}

}  // namespace

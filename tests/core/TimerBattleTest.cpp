/*
 * Runs a TimerBattle component in a bare Runtime at several time scales and checks that its total
 * grows with game time. The static SetUI_record hook collects what the labels would be given, so
 * it is set before the first frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/TimerBattle.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"

using namespace qm;

namespace {

TEST(TimerBattle, CountsGameTimeAndHandsEveryNewTotalToTheRecordLabels) {
    engine::Runtime rt;
    std::vector<float> drawn;
    TimerBattle::SetUI_record = [&](float sec) { drawn.push_back(sec); };
    auto& clock = engine::CreateObject("_system").AddComponent<TimerBattle>();
    rt.RunFrames(30);
    EXPECT_EQ(clock.timer, 0) << "not started";
    EXPECT_TRUE(drawn.empty());
    clock.Begin();
    struct Case {
        float scale;
        float perRealSecond;
    } cases[] = {{1, 1}, {3, 3}, {0, 0}, {0.1f, 0.1f}};
    for (const auto& c : cases) {
        engine::Time::SetTimeScale(c.scale);
        float before = clock.timer;
        drawn.clear();
        rt.RunFrames(60);
        // 60 frames count as one real second here, so scale 3 adds about 3.
        EXPECT_NEAR(clock.timer - before, c.perRealSecond, 0.02) << c.scale;
        ASSERT_EQ(drawn.size(), 60u) << "every frame";
        EXPECT_EQ(drawn.back(), clock.timer);
    }
    // The hook refers to the local vector and must not outlive it.
    TimerBattle::SetUI_record = nullptr;
}

}  // namespace

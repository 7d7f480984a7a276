/*
 * Checks when asynchronous steps start, wait, resume and end, and who may stop them. A step runs
 * at once up to its first wait and then moves on only while the test runs frames, so the tests
 * drive time by hand through a Runtime built before anything else and compare counters between
 * frames. Ownership decides a step's life: a routine ends with its component's object, a detached
 * step runs on until it finishes or the runtime goes, and a step awaited by value ends with the
 * step awaiting it.
 */
#include <gtest/gtest.h>

#include "engine/DelayedAction.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Counts before it waits, so the counter already stands at 1 when the call returns, before any
// frame has run. The loop has no end, so only its owner or the end of the runtime stops it, and
// the counter must stay valid until then.
Task<void> Count(int* counter, bool game) {
    while (true) {
        ++*counter;
        if (game)
            co_await wait_game(0.1);
        else
            co_await next_frame();
    }
}

// An empty component is enough here: the tests need one only to start routines on an object.
struct Owner : Component {};

TEST(Steps, StartedStepRunsToItsFirstWaitAtOnce) {
    Runtime rt;
    std::vector<int> seen;
    // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
    // named variable that outlives the task. Calling a temporary lambda would leave the resumed
    // step with dangling captures.
    auto step = [&]() -> Task<int> {
        seen.push_back(1);
        co_await next_frame();
        seen.push_back(2);
        co_return 7;
    };
    Task<int> t = step();
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_FALSE(t.IsDone());
    rt.Frame();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 7);
}

// A routine stops with its object; a free step keeps running.
struct OwnershipCase {
    const char* name;
    bool routine;
    bool destroy;  // destroy rather than deactivate
    bool expectRunning;
};

class Ownership : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(Ownership, StepOutlivesItsObjectOnlyWhenFree) {
    const auto& c = GetParam();
    Runtime rt;
    auto& obj = CreateObject("host");
    auto& owner = obj.AddComponent<Owner>();
    int count = 0;
    if (c.routine)
        owner.StartRoutine(Count(&count, false));
    else
        Count(&count, false).Detach();
    // Three frames let the step settle into its loop, so the value read next is that of a step
    // known to be running.
    rt.RunFrames(3);
    int before = count;
    if (c.destroy)
        Destroy(obj);
    else
        obj.SetActive(false);
    rt.RunFrames(5);
    // A running step gains one per frame, so five over these frames, which is more than 2. The
    // margin lets a stopped step gain up to two more without being taken for a running one.
    EXPECT_EQ(count > before + 2, c.expectRunning) << "count " << count << " before " << before;
}

INSTANTIATE_TEST_SUITE_P(Engine, Ownership,
                         ::testing::Values(OwnershipCase{"RoutineDeactivated", true, false, false},
                                           OwnershipCase{"RoutineDestroyed", true, true, false},
                                           OwnershipCase{"FreeStepDeactivated", false, false, true},
                                           OwnershipCase{"FreeStepDestroyed", false, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Steps, RoutineStoppingItsOwnObjectEndsAtItsNextWait) {
    Runtime rt;
    auto& obj = CreateObject("host");
    auto& owner = obj.AddComponent<Owner>();
    int after = 0;
    auto body = [&]() -> Task<void> {
        co_await next_frame();
        obj.SetActive(false);  // stops this very routine
        ++after;               // runs on to the next wait
        co_await next_frame();
        ++after;
    };
    owner.StartRoutine(body());
    rt.RunFrames(4);
    // The first wait ends in a frame, the object is switched off and the counter goes to 1. The
    // second wait is never resumed, so the remaining frames add nothing.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(owner.RunningRoutineCount(), 0u);
}

TEST(Steps, AwaitedByValueStopsWithTheRoutineByReferenceDoesNot) {
    Runtime rt;
    auto& obj = CreateObject("host");
    auto& owner = obj.AddComponent<Owner>();
    int owned = 0, shared = 0;
    // This task is started here and held by the test, so its life does not depend on the routine
    // that awaits it below.
    Task<void> sharedTask = Count(&shared, false);
    auto body = [&]() -> Task<void> {
        // The awaited task is a temporary kept in this coroutine's own frame, so destroying the
        // routine destroys the count with it.
        co_await Count(&owned, false);  // never ends
    };
    auto body2 = [&]() -> Task<void> { co_await sharedTask; };
    owner.StartRoutine(body());
    owner.StartRoutine(body2());
    rt.RunFrames(2);
    Destroy(obj);
    rt.Frame();
    // The snapshot comes one frame after Destroy, so whatever that frame still ran is already in
    // both numbers and only later progress is compared.
    int o = owned, s = shared;
    rt.RunFrames(3);
    EXPECT_EQ(owned, o) << "the step awaited by value went with its routine";
    EXPECT_GT(shared, s) << "the step awaited by reference runs on";
}

TEST(Steps, GameWaitsFollowTheTimeScaleRealWaitsDoNot) {
    // wait_game(0.1) and wait_real(0.1) loops over 2 s of real time: game waits come s times
    // as often at time scale s (each wait ends on the first frame at or past its time).
    auto run = [](double scale, int& game, int& real) {
        // A runtime of its own for each run ends the endless loops of the run before, so they
        // cannot add to this run's counts.
        Runtime rt;
        Time::SetTimeScale(scale);
        game = real = 0;
        Count(&game, true).Detach();
        auto realLoop = [&]() -> Task<void> {
            while (true) {
                ++real;
                co_await wait_real(0.1);
            }
        };
        realLoop().Detach();
        // 120 frames of 1/60 s make the 2 s of real time that the expected counts are worked out
        // from.
        rt.RunFrames(120);
    };
    int base = 0, baseReal = 0;
    run(1.0, base, baseReal);
    // The first count comes before any wait, hence the 1. A wait of 0.1 s ends on a frame
    // boundary, on average half a frame (1/120 s) late, so about 2 / 0.1083 = 18.5 more follow:
    // roughly 19.5 in all.
    EXPECT_NEAR(base, 1 + 2.0 / (0.1 + 1.0 / 120), 1.5);
    struct Case {
        double scale;
        double expectedGame;
        double tolerance;
    } cases[] = {{0.0, 1, 0}, {0.1, 1 + (base - 1) / 10.0, 1}, {2.0, 1 + 2.0 * (base - 1), 3}};
    // The expected counts scale the waits but not the first count. With a base of 19, scale 0.1
    // expects 1 + 18 / 10 = 2.8 and scale 2 expects 1 + 36 = 37. At scale 0 the game wait never
    // ends, so exactly 1 is left and no tolerance is given.
    for (const auto& c : cases) {
        int game = 0, real = 0;
        run(c.scale, game, real);
        EXPECT_NEAR(game, c.expectedGame, c.tolerance) << "scale " << c.scale;
        EXPECT_EQ(real, baseReal) << "real waits ignore scale " << c.scale;
    }
}

TEST(Steps, FixedStepsPerRealSecondDoubleAtTimeScaleTwo) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    int perSecond[2];
    for (int i = 0; i < 2; ++i) {
        Runtime rt;
        Time::SetTimeScale(i == 0 ? 1.0 : 2.0);
        auto& c = CreateObject("c").AddComponent<Counter>();
        // The first frame stays outside the measurement, so a fixed step it may run does not
        // disturb the exact counts below.
        rt.RunFrames(1);
        int start = c.steps;
        rt.RunFrames(60);
        perSecond[i] = c.steps - start;
    }
    // 60 frames are one real second. 50 steps in it mean one step per 0.02 s of game time, and at
    // time scale 2 the same second holds two game seconds, so 100 steps.
    EXPECT_EQ(perSecond[0], 50);
    EXPECT_EQ(perSecond[1], 100);
}

TEST(Steps, FrameDeltaIsCapped) {
    Runtime rt;
    rt.virtualClock()->Advance(5.0);  // a long stall
    rt.Frame();
    // The frame adds its own 1/60 s to the stall. The unscaled delta reports all of it, while the
    // game delta is cut to the maximum.
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0 + 1.0 / 60, 1e-9);
    EXPECT_DOUBLE_EQ(Time::deltaTime(), Time::maximumDeltaTime());
}

TEST(Steps, ExceptionEndsOnlyItsStepAndIsLogged) {
    Runtime rt;
    int frames = 0;
    auto bad = [&]() -> Task<void> {
        co_await next_frame();
        throw std::runtime_error("broken step");
    };
    // The failing step is started first, so the counter would fall behind if its exception cut a
    // frame short or stopped the scheduler.
    bad().Detach();
    Count(&frames, false).Detach();
    rt.RunFrames(3);
    EXPECT_TRUE(LogContains("Unhandled exception in an asynchronous step: broken step"));
    EXPECT_GE(frames, 3) << "other steps and later frames run on";
}

TEST(Steps, AwaitedExceptionReachesTheAwaitingStep) {
    Runtime rt;
    std::string caught;
    auto thrower = []() -> Task<int> {
        co_await next_frame();
        throw std::runtime_error("inner");
    };
    auto outer = [&]() -> Task<void> {
        try {
            // The exception is kept in the awaited task and thrown again at this co_await, where
            // an ordinary catch can take it. As it was taken, the scheduler has nothing unhandled
            // to log.
            co_await thrower();
        } catch (const std::exception& e) {
            caught = e.what();
        }
    };
    outer().Detach();
    rt.RunFrames(2);
    EXPECT_EQ(caught, "inner");
    EXPECT_FALSE(LogContains("Unhandled exception in an asynchronous step: inner"));
}

TEST(Steps, PromiseResumesAtTheSchedulerPointNotInTheCallback) {
    Runtime rt;
    Promise<std::string> p;
    std::vector<std::string> order;
    auto waiter = [&]() -> Task<void> {
        std::string v = co_await p;
        order.push_back("resumed:" + v);
    };
    waiter().Detach();
    // A frame without a value leaves the waiter parked: had it resumed, the order checked at the
    // end would not begin with the line written after SetValue.
    rt.Frame();
    p.SetValue("ok");
    order.push_back("after SetValue");
    // The refused second value also leaves the first in place: the waiter, which has not resumed
    // yet, still receives "ok".
    EXPECT_FALSE(p.SetValue("again")) << "a promise is set once";
    rt.Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"after SetValue", "resumed:ok"}));
}

TEST(Steps, WaitUntilTestsNowThenEveryFrame) {
    Runtime rt;
    bool flag = false;
    int resumedAt = -1;
    auto step = [&]() -> Task<void> {
        // The condition is false when first tested and in three frames after that. The flag is set
        // between frames 3 and 4, so the step goes on in frame 4 itself and not one later.
        co_await wait_until([&] { return flag; });
        resumedAt = static_cast<int>(Time::frameCount());
    };
    step().Detach();
    rt.RunFrames(3);
    flag = true;
    rt.Frame();
    EXPECT_EQ(resumedAt, 4);
}

TEST(Steps, DelayedActionRunsOnceAndDiesWithItsObject) {
    struct Case {
        TimeKind kind;
        double scale;
        bool deactivate;
        int expected;
    } cases[] = {
        {TimeKind::Game, 1.0, false, 1},
        {TimeKind::Game, 0.0, false, 0},  // paused game time
        {TimeKind::Real, 0.0, false, 1},
        {TimeKind::Real, 1.0, true, 0},  // host deactivated before the delay
    };
    for (const auto& c : cases) {
        Runtime rt;
        Time::SetTimeScale(c.scale);
        int runs = 0;
        auto& host = CreateObject("host");
        DelayedAction::Run(host, 0.5, c.kind, [&] { ++runs; });
        if (c.deactivate) host.SetActive(false);
        // These 2 s are four times the delay, so an action that repeated would show up as more
        // than one run.
        rt.RunFrames(120);
        EXPECT_EQ(runs, c.expected);
    }
}

TEST(Steps, ShutdownDestroysParkedStepsWithoutLeaks) {
    // Held by pointer so that the test can end the runtime while the promise and the counter,
    // which the parked steps refer to, are still alive.
    auto rt = std::make_unique<Runtime>();
    Promise<int> never;
    int count = 0;
    auto parked = [&]() -> Task<void> { co_await never; };
    parked().Detach();
    Count(&count, true).Detach();
    rt->RunFrames(2);
    // Makes sure that there is something left to clean up, as otherwise the shutdown below would
    // prove nothing. One step waits on a promise that is never set, the other on game time.
    EXPECT_GT(rt->scheduler().UnfinishedStepCount(), 0u);
    rt.reset();  // the sanitizer build fails here on a leaked frame
}

}  // namespace

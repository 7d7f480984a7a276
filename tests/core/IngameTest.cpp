/*
 * Drives the per-run controller through frames, pause, focus and quit events and checks play time,
 * saved settings and game speed. RunningGame puts the controller straight into its running state,
 * and the tests then move the virtual clock or send runtime events and read the result from
 * userData, Storage or states. The last test leaves the controller out and checks that a guarded
 * task turns an exception into the system error dialog.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Dialog_system.h"
#include "core/Timespeed.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Text.h"
#include "game/Ingame.h"
#include "game/states_startup.h"
#include "playerdata/userData.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

// A per-run controller on the service host as the per-run start leaves it, without running
// that start (its player-data load has its own tests).
struct RunningGame {
    qmtest::TestGame game;
    Ingame* ingame = nullptr;

    // Sets by hand what the controller needs to count: player data with a play time of 0, its
    // timer switched on, and the play flag the test asks for.
    explicit RunningGame(bool isPlay) {
        userData::data_sys = {{"playtime", "0"}, {"language", "en"}};
        ingame = &v::trSystem()->AddComponent<Ingame>();
        ingame->isTimer = true;
        states::isPlay = isPlay;
    }
    // The flag is shared, so it is lowered again before the next test or case.
    ~RunningGame() { states::isPlay = false; }

    // Empty when nothing is stored under the key, which lets the tests tell "never saved" from
    // "saved".
    static std::optional<std::string> Stored() { return engine::Storage::Current()->prefs().Get("data_sys"); }
};

TEST(Ingame, PlayTimeCountsOncePerSecondAndDropsTheRest) {
    // A frame adds one second at most and the remainder is not carried over: 2.5 s count as 1, and
    // two frames of 1.5 s as 2, where carrying the halves would give 3.
    struct Case {
        const char* name;
        std::vector<double> frames;  // real seconds of each frame, beyond the headless 1/60 s
        int counted;
    } cases[] = {
        {"one long frame of 2.5 s", {2.5}, 1},
        {"sixty frames make exactly 1 s, not more", std::vector<double>(59, 0.0), 0},
        {"the sixty-first frame counts", std::vector<double>(61, 0.0), 1},
        {"two long frames", {1.5, 1.5}, 2},
    };
    for (const auto& c : cases) {
        RunningGame run(true);
        for (double extra : c.frames) {
            // The extra time comes on top of the step that Frame itself makes.
            run.game.Runtime().virtualClock()->Advance(extra);
            run.game.Runtime().Frame();
        }
        EXPECT_EQ(userData::playtime(), c.counted) << c.name;
    }
}

TEST(Ingame, NothingIsCountedOrSavedBeforePlay) {
    RunningGame run(false);
    // Three seconds would be enough to count if play had begun.
    run.game.Runtime().virtualClock()->Advance(3);
    run.game.Runtime().Frame();
    EXPECT_EQ(userData::playtime(), 0);
    run.game.Runtime().SendPause(true);
    run.game.Runtime().SendFocus(false);
    run.game.Runtime().FinishQuit();
    EXPECT_FALSE(RunningGame::Stored()) << "pausing before play writes nothing";
}

TEST(Ingame, FocusLossAndPauseBothSaveTheSameSettings) {
    RunningGame run(true);
    run.game.Runtime().SendFocus(false);
    const std::optional<std::string> afterFocus = RunningGame::Stored();
    ASSERT_TRUE(afterFocus);
    // Removes the first save, so the comparison below can succeed only if the pause writes the
    // settings itself.
    engine::Storage::Current()->prefs().Delete("data_sys");
    run.game.Runtime().SendPause(true);
    EXPECT_EQ(RunningGame::Stored(), afterFocus);
    EXPECT_TRUE(states::isPause);
    // Regaining focus clears the pause flag even though no SendPause(false) came before it.
    run.game.Runtime().SendFocus(true);
    EXPECT_FALSE(states::isPause);
}

TEST(Ingame, SpeedShortcutsHandTheirPresetsToTheSpeedControl) {
    RunningGame run(true);
    v::trSystem()->AddComponent<Timespeed>();
    run.game.WaitFrames(2);
    struct Case {
        void (*shortcut)();
        // The order of the cases matters: Set_restore follows Set_2x and Set_slow and has to
        // return to 2, so the slow speed is not remembered as the one to restore.
        float scale;
    } cases[] = {{Timespeed::Set_2x, 2}, {Timespeed::Set_slow, 0.1f}, {Timespeed::Set_restore, 2},
                 {Timespeed::Set_3x, 3}, {Timespeed::Set_pause, 0},   {Timespeed::Set_1x, 1}};
    for (const auto& c : cases) {
        c.shortcut();
        // Waits in real time, because game time stands still once Set_pause has brought the scale
        // to 0.
        run.game.WaitReal(1);
        EXPECT_FLOAT_EQ(static_cast<float>(engine::Time::timeScale()), c.scale);
    }
}

TEST(Ingame, ResetAndRestartOnlyWritesItsTwoLines) {
    RunningGame run(true);
    const double scale = engine::Time::timeScale();
    Ingame::ResetAndRestart();
    const auto& lines = tool::messages();
    // Stops the test here when there are too few lines, since the index size() - 2 below would
    // otherwise wrap around.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], " Hide screen.");
    EXPECT_EQ(lines.back(), " Show screen");
    EXPECT_EQ(engine::Time::timeScale(), scale);
    EXPECT_TRUE(states::isPlay);
}

// A step of the start or of the lobby's entry that throws after it has waited leaves the
// system error on screen, with the step as its code, instead of a screen with nothing to press.
TEST(Ingame, AFailureOfAGuardedStepShowsTheErrorMessageNamingIt) {
    qmtest::TestGame game;
    game.ExpectError("start-up stopped at LOBBY: the lobby could not be read");
    game.ExpectError("system error LOBBY (message 3)");
    auto failing = []() -> engine::Task<void> {
        // Suspends once before throwing, so the exception arises when a later frame resumes the
        // task and not while it is being created.
        co_await engine::next_frame();
        throw std::runtime_error("the lobby could not be read");
    };
    engine::Task<void> guarded = states::Guard("LOBBY", failing());
    // Frames have to run for the task to resume; the condition ends the wait as soon as the guard
    // is done.
    ASSERT_TRUE(game.Runtime().RunUntil([&] { return guarded.IsDone(); }, 1));
    EXPECT_FALSE(guarded.HasError()) << "the failure ends in the message, not in the frame loop";
    ASSERT_TRUE(game.ExpectActive("canvas/ui_new/dialog/dialog_system"));
    EXPECT_EQ(Dialog_system::selected_id, 3);
    auto* desc = engine::FindPath("canvas/ui_new/dialog/dialog_system/layout/t_desc")
                     ->GetComponent<engine::ui::Text>();
    EXPECT_EQ(desc->text(), Dialog_system::TextOf(3, "english") + "\nERROR CODE : LOBBY");
}

}  // namespace

/*
 * Opens the notice dialog in its different forms, presses its buttons and checks what is left
 * behind: the pending action, the visible parts and the game speed. The dialog is driven through
 * static calls, and its labels, alignment and pending action outlast a single call, so several
 * checks depend on what an earlier call in the same test set. The speed test also sets the battle
 * flags and the settings window, because closing the dialog consults them.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/Battle.h"
#include "core/Dialog_notice.h"
#include "core/Timespeed.h"
#include "core/states.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "meta/Setting.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

const std::string kPanel = "canvas/ui_new/dialog_notice";

// Reads the label whether or not its object is shown, so the tests can check hidden texts too; a
// wrong path would dereference null.
const engine::ui::Text& Label(const std::string& path) {
    return *engine::Find(*engine::FindPath("canvas/ui_new"), "dialog_notice/" + path)
                ->GetComponent<engine::ui::Text>();
}
bool Active(const std::string& path) {
    return engine::Find(*engine::FindPath("canvas/ui_new"), "dialog_notice/" + path)->activeSelf();
}

TEST(DialogNotice, OkRunsThePendingActionOnceAndEveryCloseDropsIt) {
    qmtest::TestGame game;
    int ran = 0;
    auto count = [&] { ++ran; };
    struct Case {
        const char* name;
        std::function<void()> open;  // opens the dialog
        const char* press;           // the button pressed
        int runs;                    // how often the action ran
        bool cancelShown;
    } cases[] = {
        {"confirmation, OK", [&] { Dialog_notice::Show_back("T", "D", count); }, "btn_ok", 1, true},
        {"confirmation, cancel", [&] { Dialog_notice::Show_back("T", "D", count); }, "btn_cancel", 0, true},
        {"single, OK", [&] { Dialog_notice::Show_back_single("T", "D", count); }, "btn_ok", 1, false},
        {"information, OK", [&] { Dialog_notice::Show("T", "D", "center", true); }, "btn_ok", 0, false},
        // A plain notice over a confirmation keeps the confirmation's action.
        {"information over a confirmation",
         [&] {
             // The second call replaces the look, so cancel disappears, but it leaves onPress_ok
             // alone: pressing OK still runs count once.
             Dialog_notice::Show_back("T", "D", count);
             Dialog_notice::Show("T2", "D2", "left", true);
         },
         "btn_ok", 1, false},
    };
    for (const auto& c : cases) {
        // All cases share this counter, so it starts again from 0 for each of them.
        ran = 0;
        c.open();
        game.WaitFrames(2);
        EXPECT_TRUE(game.ExpectActive(kPanel)) << c.name;
        EXPECT_EQ(Active("layout/btns/btn_cancel"), c.cancelShown) << c.name;
        EXPECT_TRUE(game.Press(kPanel + "/layout/btns/" + c.press)) << c.name;
        EXPECT_EQ(ran, c.runs) << c.name;
        EXPECT_TRUE(game.ExpectInactive(kPanel)) << c.name;
        // Holds after cancel as well, so a dropped action cannot run from a later dialog's OK.
        EXPECT_FALSE(Dialog_notice::onPress_ok) << c.name;
    }
    // An information notice without a button shows no OK.
    Dialog_notice::Show("T", "D", "right", false);
    EXPECT_FALSE(Active("layout/btns/btn_ok"));
    EXPECT_EQ(Label("layout/t_desc").alignment(), engine::render::TextAnchor::MiddleRight);
    // "justified" is not an alignment the dialog knows, so the "right" of the call before stays in
    // force.
    Dialog_notice::Show("T", "D", "justified", false);
    EXPECT_EQ(Label("layout/t_desc").alignment(), engine::render::TextAnchor::MiddleRight) << "kept";
}

TEST(DialogNotice, LongDescriptionsScrollAndCustomLabelsStay) {
    qmtest::TestGame game;
    // The limit is 300 UTF-16 units, not bytes. 299 letters and an emoji make 299 + 2 = 301 units
    // and scroll; 298 letters and a Hangul syllable make 299 units and do not, although they take
    // 298 + 3 = 301 bytes.
    struct Case {
        std::string desc;
        bool scroll;
    } cases[] = {
        {std::string(300, 'a'), false},
        {std::string(301, 'a'), true},
        {std::string(299, 'a') + "\xF0\x9F\x98\x80", true},  // an emoji counts two units
        {std::string(298, 'a') + "\xEC\x95\x88", false},     // a Hangul syllable one
    };
    for (const auto& c : cases) {
        Dialog_notice::Show("T", c.desc, "center", true);
        EXPECT_EQ(Active("layout/desc"), c.scroll) << c.desc.size();
        EXPECT_EQ(Active("layout/t_desc"), !c.scroll) << c.desc.size();
        // Both labels receive the text whichever of them is visible; only their active state tells
        // the two layouts apart.
        EXPECT_EQ(Label("layout/desc/viewport/content/t_desc").text(), c.desc);
        EXPECT_EQ(Label("layout/t_desc").text(), c.desc);
    }
    Dialog_notice::Show_back(
        "T", "D", [] {}, "Delete", "Keep");
    Dialog_notice::Press_cancel();
    // No button labels are passed here, so the ones from the confirmation before remain.
    Dialog_notice::Show_back("T", "D", [] {});
    EXPECT_EQ(Label("layout/btns/btn_ok/t").text(), "Delete");
    EXPECT_EQ(Label("layout/btns/btn_cancel/t").text(), "Keep");
    EXPECT_FALSE(Active("layout/desc")) << "a confirmation uses the plain text";
}

// Only a battle whose waves run gets its speed back: before the first placement, and while the
// settings window (which holds its own slow speed) is open, the speed stays as it was.
TEST(DialogNotice, ClosingRestoresTheSpeedOnlyWhileTheWavesRun) {
    struct Case {
        const char* name;
        bool inBattle, wavesStarted, settingsOpen, restored;
    } cases[] = {
        {"lobby", false, false, false, false},
        {"battle before the first placement", true, false, false, false},
        {"battle with running waves", true, true, false, true},
        {"battle with the settings window open", true, true, true, false},
    };
    qmtest::TestGame game;
    auto& speed = engine::FindPath("_system")->AddComponent<Timespeed>();
    game.WaitFrames(2);
    // Sets 2x as the speed to come back to; each case then slows down to 0.1, so 2.0 at the end
    // means restored and 0.1 means untouched.
    speed.Set_speed("speed2x");
    game.WaitReal(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        states::isIngamePlay = c.inBattle;
        Battle::isStartedWave = c.wavesStarted;
        Setting::tr()->SetActive(c.settingsOpen);
        speed.Set_speed("speedslow");
        // Gives the speed control a real second to apply the preset before the dialog is opened.
        game.WaitReal(1);
        // Without an action Press_ok just closes the dialog, so a change of speed comes from the
        // closing alone.
        Dialog_notice::Show_back_single("T", "D", nullptr);
        Dialog_notice::Press_ok();
        game.WaitReal(1);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.restored ? 2.0f : 0.1f);
    }
    // These states are shared by the whole program, so they are put back for later tests.
    Setting::tr()->SetActive(false);
    Battle::isStartedWave = false;
    states::isIngamePlay = false;
}

}  // namespace

/*
 * Checks the parts of the settings that work without a press: the canvas match for a screen ratio,
 * the preparation of the window at the start, the choice of a window-size preset and the fit of
 * the battle camera to the safe area. Inputs go in through the device record, the stored
 * preferences and the screen size, then one set-up call runs and the scene or the static settings
 * are read back. Those statics outlive a single case, so each table loop first puts its inputs
 * into a known state.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/SafeAreaHandler.h"
#include "core/configs.h"
#include "core/prefs.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/device/ScreenSleep.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "meta/Setting.h"
#include "meta/Setting_language.h"
#include "meta/Setting_screen.h"
#include "meta/Setting_ui.h"
#include "meta/Setting_v.h"
#include "playerdata/userData.h"
#include "sheets/json.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

// The match is height / width * -1/3 + 1.7, capped at 1. For 720 x 2400 the ratio 3.333 gives
// -1.111 + 1.7 = 0.589; for 1080 x 1920 the ratio 1.778 gives 1.107, which becomes 1.
TEST(Setting, CanvasMatchFollowsTheScreenRatio) {
    qmtest::TestGame game;
    auto* scaler = engine::FindPath("canvas")->GetComponent<engine::ui::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    struct Case {
        int width, height;
        float match;
    } cases[] = {
        {1080, 2400, 0.95925927f},  // tall phone: below 1
        {1080, 1920, 1.0f},         // 16:9 gives about 1.107, clamped
        {1920, 1080, 1.0f},         // landscape
        {720, 2400, 0.58888888f},   // very tall
        {100, 1000, -1.6333334f},   // no lower bound
    };
    for (const Case& c : cases) {
        engine::render::Screen::SetSize(c.width, c.height);
        // The scaler does not have to follow SetSize by itself; this call reads the new size and
        // writes the match.
        Setting::SetUI_resolution();
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), c.match) << c.width << "x" << c.height;
        EXPECT_EQ(Setting::Match(c.width, c.height), scaler->matchWidthOrHeight());
    }
    // In single precision: the ratio 2400/1080 and the step are floats, not doubles.
    const float r = 2400.0f / 1080.0f;
    // An exact comparison, unlike EXPECT_FLOAT_EQ with its tolerance, so a change to the
    // arithmetic that alters the last bits shows up here.
    EXPECT_EQ(Setting::Match(1080, 2400), r * -0.33333334f + 1.7f);
}

TEST(Setting, PrePreparesAndHidesTheWindow) {
    struct Case {
        const char* neverSleep;
        bool isLive;
        const char* storedLanguage;
        int timeout;
        const char* marked;  // the one language button whose selector shows
    } cases[] = {
        {"t", false, "kr", engine::ScreenSleep::kNeverSleep, "kr"},
        {"f", true, "jp", engine::ScreenSleep::kSystemSetting, "jp"},
        {"f", false, "es", engine::ScreenSleep::kSystemSetting, "en"},  // not offered: English
    };
    qmtest::TestGame game;
    ASSERT_TRUE(json::ParsingSheets(qmtest::GameSheets()));  // the start step writes labels
    // All cases share one game, so Pre has to work again on a window it has already prepared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedLanguage);
        userData::data_sys["never_sleep"] = c.neverSleep;
        userData::data_sys["language"] = c.storedLanguage;
        config_system::data()["isLive"] = c.isLive;
        // Starts from the opposite of the expected timeout; a Pre that left the value alone would
        // otherwise pass.
        engine::ScreenSleep::SetTimeout(c.timeout == engine::ScreenSleep::kNeverSleep
                                            ? engine::ScreenSleep::kSystemSetting
                                            : engine::ScreenSleep::kNeverSleep);
        const std::string panel = "canvas/ui_new/window/dialog_setting";
        // The window is shown first for the same reason: only then does a hidden window prove that
        // Pre closed it.
        tool::ShowLayout(*engine::FindPath(panel));
        ASSERT_TRUE(Setting::isShow());

        Setting::Pre();

        EXPECT_EQ(engine::ScreenSleep::Timeout(), c.timeout);
        EXPECT_FALSE(Setting::isShow());
        EXPECT_TRUE(game.ExpectInactive(panel));
        // The server element is for builds that are not live, so its state is the reverse of
        // isLive.
        EXPECT_EQ(engine::FindPath("canvas/ui_new/server")->activeSelf(), !c.isLive);
        // Walks every supported code, so it checks both that the right selector shows and that the
        // others are off. The stored "es" must mark "en".
        for (const std::string& code : configs::languages_supported())
            EXPECT_EQ(engine::FindPath(panel + "/layout/scrollview/viewport/content/language/btn_" + code +
                                       "/selector")
                          ->activeSelf(),
                      code == c.marked)
                << code;
        Setting_ui* ui = Setting::ui();
        ASSERT_NE(ui, nullptr);
        // Pre runs three times on the same panel, and Setting::ui() must still be the component
        // found there.
        EXPECT_EQ(ui, engine::FindPath(panel)->GetComponent<Setting_ui>()) << "one drawing component";
        for (auto* part : {&ui->trVersion, &ui->trQuit, &ui->trSystem, &ui->trBtnBgm, &ui->trBtnSfx,
                           &ui->trBtnSleep, &ui->trBtnAdStamp})
            EXPECT_TRUE(*part);
        EXPECT_EQ(ui->trBtnSleep->name(), "btn_sleep");
        EXPECT_EQ(Setting_language::toLanguage, "");
    }
}

// The screen record: the first screen seen is kept as the largest, the preset follows the
// screen width, and a stored preset that is not the screen's width becomes the kept width.
TEST(Setting, TheScreenRecordChoosesThePresetFromTheScreen) {
    // The preset is a name, and Preset turns it into a window size. The two widths may differ: a
    // 1366 wide screen keeps the name "1366" but gets a 1280 x 720 window, and a 540 wide one gets
    // the smallest listed, "1024".
    struct Case {
        int width, height;
        const char* storedPreset;  // null: no stored strings
        const char* preset;
        Setting_screen::Resolution window;
    } cases[] = {
        {540, 960, nullptr, "1024", {1024, 576}},
        {1280, 720, nullptr, "1280", {1280, 720}},
        {1920, 1080, nullptr, "1920", {1920, 1080}},
        {2560, 1600, nullptr, "2560", {2560, 1440}},
        {5120, 2880, nullptr, "5120", {3840, 2560}},  // the kept width; no preset of that name
        {1920, 1080, "1920", "1920", {1920, 1080}},
        {1920, 1080, "1280", "1920", {1920, 1080}},  // not the screen's width: the kept width
        {1366, 768, "1366", "1366", {1280, 720}},
    };
    qmtest::TestGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.storedPreset ? std::string(" ") + c.storedPreset : ""));
        // Without these deletions the largest size kept from the case before would win over the
        // new screen, and a stored preset would leak into the cases that have none.
        prefs::Del("setting_maxWidth");
        prefs::Del("setting_maxHeight");
        prefs::Del("setting_strings");
        if (c.storedPreset) {
            // OnSave puts the preset into the preferences, where OnLoad below finds it as if an
            // earlier run had stored it.
            Setting_v::strings = {{"resType", c.storedPreset}};
            Setting_v::OnSave();
        }
        engine::render::Screen::SetSize(c.width, c.height);
        // Has to come after SetSize, because the first load takes the kept size from the current
        // screen. It must also drop the strings that the previous case left in memory.
        Setting_v::OnLoad();
        EXPECT_EQ(Setting_v::maxWidth, static_cast<float>(c.width));
        EXPECT_EQ(prefs::Get_data("setting_maxHeight")->AsFloat(), static_cast<float>(c.height)) << "stored";
        EXPECT_EQ(Setting_v::resType(), c.preset);
        EXPECT_EQ(prefs::Is("setting_strings"), c.storedPreset != nullptr) << "a made preset is not stored";
        const Setting_screen::Resolution r = Setting_screen::Preset(Setting_v::resType());
        EXPECT_EQ(r.width, c.window.width);
        EXPECT_EQ(r.height, c.window.height);
    }
    // The kept size stays when the screen changes; the system reset forgets only the preset.
    engine::render::Screen::SetSize(800, 600);
    // The last case left 1366 both as the kept width and as the stored preset, so the 800 wide
    // screen shows which of them wins.
    Setting_v::Pre();
    EXPECT_EQ(Setting_v::maxWidth, 1366.0f);
    EXPECT_EQ(Setting_v::resType(), "1366") << "800 is not the stored 1366: the kept width";
    states::OnReset_system();
    EXPECT_FALSE(prefs::Is("setting_strings"));
    // With the stored preset gone the choice is made anew for the 800 pixels wide screen, which
    // gives "1024".
    EXPECT_EQ(Setting_v::resType(), "1024");
}

// The viewport is the safe area as a fraction of the screen: y = 60 / 960 = 0.0625 and height =
// 840 / 960 = 0.875, which leaves another 60 pixels free at the top. The width is 540 / 540 = 1.
TEST(Setting, TheSetUpFitsTheBattleCameraToTheSafeArea) {
    qmtest::Fixture notched;
    notched.device.safeArea = engine::ScreenRect{0, 60, 540, 840};  // of 540 x 960
    // The safe area is passed in at construction, and the test makes no set-up call of its own:
    // the camera must already be fitted once the game is built.
    qmtest::TestGame game(notched);
    // The scene's battle camera.
    ASSERT_NE(v::trCam(), nullptr);
    ASSERT_NE(v::cam(), nullptr);
    ASSERT_NE(Setting::tr(), nullptr);
    engine::render::Rect viewport = v::cam()->rect();
    EXPECT_FLOAT_EQ(viewport.x, 0);
    EXPECT_FLOAT_EQ(viewport.y, 0.0625f);
    EXPECT_FLOAT_EQ(viewport.width, 1);
    EXPECT_FLOAT_EQ(viewport.height, 0.875f);
    EXPECT_NE(v::trUI_new()->GetComponent<SafeAreaHandler>(), nullptr);
}

}  // namespace

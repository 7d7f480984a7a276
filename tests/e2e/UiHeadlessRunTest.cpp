// The headless runner drives a small interface layout through the real input path.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Driver.h"
#include "app/Game.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/RunProgram.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;
// The spawned program gets this folder through QM_SCENE_DIR and FixtureGame through sceneDir, so a
// layout change affects the script test and the in-process tests alike.
const fs::path kFixture = fs::path(QM_TEST_FIXTURES) / "ui_scene";

struct Rgb {
    int r, g, b;
};

// A pixel of an ARGB8888 surface, y counted from the bottom.
Rgb PixelAt(SDL_Surface* c, int x, int yFromBottom) {
    // The surface stores its top row first, so y is flipped: in a 960-row image y 690 is row 269.
    // The pitch counts bytes and may include padding, hence pitch / 4 instead of the width.
    // Neither coordinate is range-checked.
    uint32_t v = static_cast<uint32_t*>(c->pixels)[(c->h - 1 - yFromBottom) * (c->pitch / 4) + x];
    return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>(v & 0xFF)};
}

TEST(UiHeadlessRun, TheScriptPressesTypesExpectsAndTakesAScreenshot) {
    qmtest::TempDir dir;
    fs::path shot = fs::path(dir.path()) / "shots" / "fixture.png";
    std::ifstream in(kFixture / "press_and_type.script");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string script = ss.str();
    // The fixture's script names a fixed output path, which is swapped for one in the temporary
    // folder. The assertion has to come first, since replace at npos throws.
    size_t at = script.find("build/ui_fixture.png");
    ASSERT_NE(at, std::string::npos);
    script.replace(at, std::string("build/ui_fixture.png").size(), shot.string());
    fs::path scriptFile = fs::path(dir.path()) / "run.script";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the child process opens it.
    std::ofstream(scriptFile) << script;

    std::string log;
    int code =
        qmtest::RunProgram({QM_QUILLMARCH_EXE, "--headless", "--seed", "3", "--data-dir",
                            dir.path() + "/data", "--script", scriptFile.string()},
                           {"QM_SCENE_DIR=" + kFixture.string()}, log, fs::path(dir.path()) / "stderr.txt");
    ASSERT_EQ(code, 0) << log;
    // An exit code of 0 does not rule out logged errors, so the log is searched as well.
    EXPECT_EQ(log.find("[E]"), std::string::npos) << log;
    ASSERT_TRUE(fs::exists(shot)) << log;

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr);
    // PixelAt reads 32-bit ARGB, while the image loader picks a format to suit the file. The
    // conversion returns a new surface, so the loaded one can be freed before the result is
    // checked.
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    // The canvas is at half scale: the button (420 × 150 units at y 420) spans x 165..375
    // around screen y 690; the status label reads "Pressed" around y 590; the bar is filled
    // to a quarter from x 70.
    Rgb button = PixelAt(png, 200, 690), bg = PixelAt(png, 20, 20);
    EXPECT_GT(button.b, 180);
    EXPECT_LT(button.r, 100);
    EXPECT_LT(bg.r + bg.g + bg.b, 150);
    // Counts bright pixels in a box of 140 by 30 instead of testing one point, which could fall
    // between the letters.
    int light = 0;
    for (int x = 200; x < 340; ++x)
        for (int y = 575; y < 605; ++y) light += PixelAt(png, x, y).g > 150;
    EXPECT_GT(light, 50) << "the status label shows text";
    // Both points lie in one row, x 120 inside the filled quarter and x 300 beyond it, so a bar
    // drawn full or empty fails one of the two checks.
    Rgb barOn = PixelAt(png, 120, 100), barOff = PixelAt(png, 300, 100);
    EXPECT_GT(barOn.g, 180);
    EXPECT_LT(barOff.g, 100);
    SDL_FreeSurface(png);
}

// The same fixture booted in this process, for what a script cannot check easily.
struct FixtureGame {
    // Declared first and so destroyed last: the data folder outlives the game that uses it.
    qmtest::TempDir dir;
    std::unique_ptr<app::Game> game;
    std::unique_ptr<app::Driver> driver;
    std::vector<std::string> errors;
    int listener;
    FixtureGame() {
        // Registered before the game is built, so errors logged during boot are collected too. The
        // captured this stays valid because the struct, with its unique_ptr members and declared
        // destructor, can be neither copied nor moved.
        listener = engine::AddLogListener([this](const engine::LogLine& l) {
            if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
        });
        app::GameConfig c;
        c.headless = true;
        c.dataDir = dir.path() + "/data";
        c.sceneDir = kFixture.string();
        game = std::make_unique<app::Game>(c);
        driver = std::make_unique<app::Driver>(game->runtime());
        driver->WaitFrames(1);
    }
    ~FixtureGame() {
        // The driver goes before the game whose runtime it was given. The listener goes last, so
        // errors logged during shutdown still reach the vector.
        driver.reset();
        game.reset();
        engine::RemoveLogListener(listener);
    }
};

TEST(UiHeadlessRun, APressOnACoveredButtonFailsAndTheBlockerSwallowsIt) {
    FixtureGame g;
    engine::GameObject& blocker = engine::CreateObject("waiting", engine::FindPath("canvas"));
    auto& rt = blocker.AddComponent<engine::ui::RectTransform>();
    // Anchors in opposite corners with a zero size delta stretch the blocker over the whole
    // canvas, so it covers the button wherever that sits.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    blocker.AddComponent<engine::ui::Image>().SetColor({0, 0, 0, 0.4f});
    app::Result r = g.driver->Press("canvas/btn_ok");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("landed on 'canvas/waiting'"), std::string::npos) << r.message;
    // The unchanged label proves that the press did not reach the button underneath.
    EXPECT_TRUE(g.driver->ExpectText("canvas/status", "Waiting").ok);
    blocker.SetActive(false);
    EXPECT_TRUE(g.driver->Press("canvas/btn_ok").ok);
    EXPECT_TRUE(g.driver->ExpectText("canvas/status", "Pressed").ok);
    EXPECT_TRUE(g.errors.empty());
}

TEST(UiHeadlessRun, VerbsReportWhatStandsInTheirWay) {
    FixtureGame g;
    struct Case {
        app::Result result;
        const char* message;
    };
    // Has to come before the array: the verbs run while cases is being initialized, in the order
    // written, and the loop below merely inspects their results.
    engine::FindPath("canvas/echo")->SetActive(false);
    std::string text;
    const Case cases[] = {
        {g.driver->Press("canvas/nothing"), "no object 'canvas/nothing'"},
        {g.driver->Type("canvas/status", "x"), "'canvas/status' has no input field"},
        {g.driver->ReadText("canvas/echo", text), "'canvas/echo' is not active"},
        {g.driver->ReadText("canvas/btn_ok", text), "'canvas/btn_ok' has no label"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result.ok) << c.message;
        EXPECT_NE(c.result.message.find(c.message), std::string::npos) << c.result.message;
    }
    // A panel moved far left (a hidden window) cannot be pressed even when active.
    auto* rt = engine::FindPath("canvas/btn_ok")->GetComponent<engine::ui::RectTransform>();
    // That is 108000 units to the left. The button stays active, so the refusal must come from its
    // position.
    rt->SetAnchoredPosition({-200 * 540.0f, 0});
    app::Result off = g.driver->Press("canvas/btn_ok");
    EXPECT_NE(off.message.find("is off screen"), std::string::npos) << off.message;
}

TEST(UiHeadlessRun, APressOnAWorldObjectIsATapWhereTheCameraShowsIt) {
    FixtureGame g;
    engine::GameObject& cam = engine::CreateObject("cam");
    cam.SetLocalPosition({0, 0, -10});
    cam.AddComponent<engine::render::Camera>().SetOrthographicSize(10);
    engine::GameObject& unit = engine::CreateObject("unit");
    unit.SetLocalPosition({-5, 6.5f, 0});  // left of the widgets, below the title
    // The fixture's background catches the pointer; the battle field's layer would not.
    engine::FindPath("canvas/bg")->GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    std::vector<engine::Vec2> taps;
    // Counts the Click phase alone, so the other phases of the same press add no taps.
    g.game->presentation().events().AddWorldListener([&](const engine::ui::WorldPointerEvent& e) {
        if (e.phase == engine::ui::WorldPointerEvent::Phase::Click) taps.push_back(e.position);
    });
    ASSERT_TRUE(g.driver->Press("unit").ok);
    ASSERT_EQ(taps.size(), 1u);
    // The expected point is projected by the camera itself, so the test holds no pixel numbers of
    // its own.
    engine::Vec3 expected = cam.GetComponent<engine::render::Camera>()->WorldToScreenPoint(unit.position());
    EXPECT_NEAR(taps[0].x, expected.x, 0.01);
    EXPECT_NEAR(taps[0].y, expected.y, 0.01);
}

// ReadText and ExpectText are held to the same plain string, so markup left in by either one fails
// the test.
TEST(UiHeadlessRun, RichTextIsReadAsShown) {
    FixtureGame g;
    std::string text;
    ASSERT_TRUE(g.driver->ReadText("canvas/title", text).ok);
    EXPECT_EQ(text, "Quillmarch fixture");
    EXPECT_TRUE(g.driver->ExpectText("canvas/title", "Quillmarch fixture").ok);
}

}  // namespace

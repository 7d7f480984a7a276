/*
 * Checks how panels hide and show, how fonts, scene objects and device texts are looked up, and
 * when a countdown fires. Each test starts a TestGame, builds the objects it needs, calls the
 * helper or component under test and reads the result back. The list of opened windows, the
 * language source and the time scale live outside those objects, so they are shared state that a
 * test has to set for itself. Work that is spread over time is checked after letting frames, game
 * seconds or real seconds pass. Lookups depend on order: an object must exist before the first
 * call that asks for it.
 */
#include <gtest/gtest.h>

#include "core/CameraWork.h"
#include "core/SelfHider_window.h"
#include "core/keys.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

// Anchors from (0,0) to (1,1) tie the panel's edges to those of its parent, so zero offsets mean
// that it fills the parent exactly.
engine::GameObject& Panel(engine::GameObject& parent, const char* name) {
    auto& p = parent.CreateChild(name);
    auto& rt = p.AddComponent<engine::ui::RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    return p;
}

TEST(Panels, HideMovesTwoHundredScreenWidthsLeftAndShowFillsTheAnchorsAgain) {
    qmtest::TestGame game;
    auto& panel = Panel(engine::CreateObject("canvas"), "window");
    auto& rt = *panel.GetComponent<engine::ui::RectTransform>();
    tool::HideLayout(panel);
    EXPECT_FALSE(panel.activeSelf());
    // Both horizontal offsets move by the same -200 x 540 = -108000, so the panel goes left
    // without changing its width, and y is untouched.
    EXPECT_FLOAT_EQ(rt.offsetMin().x, -200.0f * 540);
    EXPECT_FLOAT_EQ(rt.offsetMax().x, -200.0f * 540);
    EXPECT_FLOAT_EQ(rt.offsetMin().y, 0);
    tool::ShowLayout(panel);
    EXPECT_TRUE(panel.activeSelf());
    // The offsets have to return to zero along with the active flag; with the flag alone the panel
    // would be active but still 108000 units to the left.
    EXPECT_EQ(rt.offsetMin(), (engine::Vec2{0, 0}));
    EXPECT_EQ(rt.offsetMax(), (engine::Vec2{0, 0}));
}

TEST(Panels, HideWindowWaitsForItsClosingThenHides) {
    qmtest::TestGame game;
    auto& panel = Panel(engine::CreateObject("canvas"), "shop");
    tool::ShowWindow("shop", panel);
    EXPECT_EQ(states::openedWindows, std::vector<std::string>{"shop"});
    // The name leaves the list at once while the object stays active until its closing is over, so
    // in between the list and activeSelf disagree.
    tool::HideWindow("shop", panel);
    EXPECT_TRUE(states::openedWindows.empty());
    EXPECT_TRUE(panel.activeSelf()) << "still closing";
    game.WaitGame(0.3);
    EXPECT_FALSE(panel.activeSelf());
    // The component that waited for the closing has gone too, so no leftover hider can act on the
    // panel when it is shown again.
    EXPECT_EQ(panel.GetComponent<SelfHider_window>(), nullptr);
}

TEST(Registry, FontsFollowTheLanguageAndFontFixerKeepsNumbers) {
    struct Case {
        const char* language;
        const char* font;
    } cases[] = {
        {"jp", "_font/MochiyPopOne-Regular"}, {"kr", "_font/Maplestory"},
        {"en", "_font/Maplestory"},           {"tw", "_font/NotoSansTC-ExtraBold"},
        {"cn", "_font/NotoSansTC-ExtraBold"}, {"pt", "_font/NotoSansTC-ExtraBold"},
        {"es", "_font/NotoSansTC-ExtraBold"}, {"de", "_font/NotoSansTC-ExtraBold"},
        {"fr", "_font/NotoSansTC-ExtraBold"}, {"ru", "_font/NotoSansTC-ExtraBold"},
        {"id", "_font/NotoSansTC-ExtraBold"}, {"vn", "_font/NotoSansTC-ExtraBold"},
        {"th", "_font/NotoSansTC-ExtraBold"},
    };
    // Only the counts are compared. A language added to the list without a row here stops the test
    // before the fonts are checked.
    ASSERT_EQ(std::size(cases), keys::STRS_LANGUAGE().size()) << "every interface language";
    for (const auto& c : cases) EXPECT_EQ(v::FontOf(c.language), c.font) << c.language;

    qmtest::TestGame game;
    std::string language = "jp";
    keys::SetLanguageSource([&] { return language; });
    auto& canvas = *engine::FindPath("canvas");  // from the scene layout
    auto& label = canvas.CreateChild("label").AddComponent<engine::ui::Text>();
    auto& hidden = canvas.CreateChild("hidden");
    hidden.SetActive(false);
    auto& hiddenLabel = hidden.AddComponent<engine::ui::Text>();
    auto& number = canvas.CreateChild("number");
    auto& numberLabel = number.AddComponent<engine::ui::Text>();
    // With "jp" set, an ordinary label gets the Mochiy font; this component has to hold its label
    // on Maplestory, both through SetFonts and through a later change of text.
    number.AddComponent<fontFixer>();
    game.WaitFrames(2);
    v::SetFonts();
    EXPECT_EQ(label.font()->name, "_font/MochiyPopOne-Regular");
    EXPECT_EQ(hiddenLabel.font()->name, "_font/MochiyPopOne-Regular") << "inactive labels too";
    EXPECT_EQ(numberLabel.font()->name, "_font/Maplestory");
    tool::SetLabel(numberLabel, "123");
    EXPECT_EQ(numberLabel.font()->name, "_font/Maplestory");
    // The lambda refers to the local string, so it must be taken away before that string goes out
    // of scope. The checks above are EXPECTs, which do not return early.
    keys::SetLanguageSource(nullptr);
}

TEST(Registry, AFirstUseObjectMissingAtFirstCallStaysMissing) {
    qmtest::TestGame game;
    for (const char* name : {"ingame", "_system", "ref"}) engine::CreateObject(name);
    auto& ui = *engine::FindPath("canvas/ui_new");  // from the scene layout
    ui.CreateChild("instanceUI_bottom");
    ui.CreateChild("window").CreateChild("hud_ingame");
    auto& layout = engine::FindPath("ingame")->CreateChild("layout");
    layout.CreateChild("bullet");
    layout.CreateChild("fx");
    EXPECT_EQ(v::trUI(), v::trUI_new());
    EXPECT_EQ(v::trUI(), &ui);
    // This first call finds nothing and that null is kept, so the child created next is not seen
    // by the second call.
    EXPECT_EQ(v::trPrefab(), nullptr);
    ui.CreateChild("prefabs");
    EXPECT_EQ(v::trPrefab(), nullptr) << "remembered as missing";
}

// The camera zoom of the service host is a first-use entry too: found when it is there at the
// first call, and remembered as missing when it is not.
TEST(Registry, TheCameraZoomIsLookedUpOnceOnTheServiceHost) {
    // The two passes expect different answers, which works only if a remembered lookup does not
    // outlive its TestGame.
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "present" : "absent");
        qmtest::TestGame game;
        engine::GameObject& host = *engine::FindPath("_system");
        // The component is added before camWork is first called; in the absent pass it comes after
        // that call and is too late.
        CameraWork* zoom = present ? &host.AddComponent<CameraWork>() : nullptr;
        EXPECT_EQ(v::camWork(), zoom);
        if (!present) {
            host.AddComponent<CameraWork>();
            EXPECT_EQ(v::camWork(), nullptr) << "remembered as missing";
        }
    }
}

TEST(Registry, VersionLabelAndDeviceLanguage) {
    qmtest::Fixture f;
    f.device.appVersion = "0.52";
    f.device.language = "pl_PL";
    // The fixture is filled in before it is handed to the game. "0.52" becomes "v0.52 BETA", and
    // "pl_PL" is cut to "pl".
    qmtest::TestGame game(f);
    EXPECT_EQ(v::strAppVersion(), "v0.52 BETA");
    EXPECT_EQ(v::system_language(), "pl");
}

}  // namespace

#include "core/Timeback.h"
#include "engine/Time.h"

namespace {

TEST(Timeback, CountsItsOwnClockAndFiresOnce) {
    struct Case {
        bool realtime;
        double scale;
        double firesAfterReal;  // seconds of real time
    } cases[] = {{false, 2.0, 1.0}, {true, 2.0, 2.0}, {true, 0.0, 2.0}, {false, 0.5, 4.0}};
    for (const auto& c : cases) {
        qmtest::TestGame game;
        auto& system = engine::CreateObject("_system");
        int fired = 0;
        engine::Time::SetTimeScale(c.scale);
        auto& t = system.AddComponent<qm::Timeback>();
        t.Set(2.0f, c.realtime, [&] { ++fired; });
        // The firing moment is bracketed by 0.1 s on each side; the first case looks at 0.9 s and
        // at 1.1 s.
        game.WaitReal(c.firesAfterReal - 0.1);
        EXPECT_EQ(fired, 0) << c.realtime << " " << c.scale;
        game.WaitReal(0.2);
        EXPECT_EQ(fired, 1) << c.realtime << " " << c.scale;
        // In the first case this extra second is two game seconds, a whole further period, so a
        // repeating timer would fire again.
        game.WaitReal(1.0);
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(system.GetComponent<qm::Timeback>(), nullptr);
    }
}

}  // namespace

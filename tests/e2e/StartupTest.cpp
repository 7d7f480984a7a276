#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/zavod.h"
#include "core/Timespeed.h"
#include "core/configs.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/device/UrlOpener.h"
#include "engine/ui/Text.h"
#include "game/Ingame.h"
#include "game/states_startup.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_account.h"
#include "lobby/Title.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "sheets/json.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

const std::string kSystemDialog = "canvas/ui_new/dialog/dialog_system";
const std::string kSplash = "canvas/ui_new/splash";

// The log lines that contain `text`, in order, from where the text starts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& l : engine::LogLines())
        if (auto at = l.text.find(text); at != std::string::npos) out.push_back(l.text.substr(at));
    return out;
}

// Debug lines (the game's own ring) that contain `text`.
size_t DebugLines(const std::string& text) {
    size_t n = 0;
    for (const auto& m : tool::messages()) n += m.find(text) != std::string::npos;
    return n;
}

qmtest::Fixture Start() {
    engine::ClearLog();
    qmtest::Fixture f;
    f.startup = true;
    return f;
}

// The packaged remote values with some changed, served by the stand-in from the data folder.
qmtest::Fixture WithRemote(qmtest::Fixture f, const nlohmann::json& changes) {
    std::ifstream in(std::string(QM_ASSETS_DIR) + "/remote_config.json");
    nlohmann::json values = nlohmann::json::parse(in);
    values.update(changes);
    return f.With("remote_config.json", values.dump());
}

TEST(Startup, ANormalStartFillsTheBarInOrderAndRemovesTheSplash) {
    qmtest::TestGame game(Start());
    ASSERT_TRUE(game.WaitInactive(kSplash, 10));
    const std::vector<std::string> expected = {"splash bar 0.10", "splash bar 0.20", "splash bar 0.30",
                                               "splash bar 0.40", "splash bar 0.50", "splash bar 0.80"};
    EXPECT_EQ(Lines("splash bar"), expected);
    EXPECT_EQ(engine::FindPath(kSplash), nullptr);
    EXPECT_TRUE(Lines("system error").empty()) << "no system message on a normal start";
}

// From launch through the guest sign-in to play: one per-run controller, play on.
TEST(Startup, AGuestSignInFromTheTitleLeadsToPlay) {
    qmtest::TestGame game(Start());
    const std::string panel = "canvas/ui_new/dialog_login";
    ASSERT_TRUE(game.WaitActive(panel, 10));
    EXPECT_TRUE(game.WaitInactive(kSplash, 1));
    EXPECT_FALSE(states::isPlay);
    game.Press(panel + "/layout/agree_privacy/btn_agree");
    game.Press(panel + "/layout/btns/btn_guest");
    ASSERT_TRUE(game.Runtime().RunUntil([] { return states::isPlay; }, 10));
    engine::GameObject* host = engine::FindPath("_system");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetComponents<Ingame>().size(), 1u);
    EXPECT_EQ(host->GetComponents<Timespeed>().size(), 1u);
    EXPECT_TRUE(game.ExpectInactive(panel));
    // A second scene preparation (the language restart) adds no second controller.
    states::Prepare_scene();
    game.WaitFrames(2);
    EXPECT_EQ(host->GetComponents<Ingame>().size(), 1u);
    EXPECT_EQ(host->GetComponents<Timespeed>().size(), 1u);
}

// The title is up from the start; a start press counts only after a sign-in. The lobby
// starts 0.5 s of real time after play begins: HUD, labels, the map marked, the day's check.
TEST(Startup, TheTitleWaitsForTheSignInAndTheLobbyBeginsHalfASecondAfterPlay) {
    qmtest::TestGame game(Start());
    const std::string title = "canvas/ui_new/title";
    const std::string login = "canvas/ui_new/dialog_login";
    const std::string hud = "canvas/ui_new/window/hud";
    ASSERT_TRUE(game.WaitActive(login, 10));
    EXPECT_TRUE(game.ExpectActive(title));
    EXPECT_TRUE(game.ExpectText(title + "/layout/t_noty", json::strUI(110)));
    Title::Press_start();  // no sign-in yet: ignored
    EXPECT_TRUE(game.ExpectActive(title));
    EXPECT_TRUE(Title::isShow);
    game.Press(login + "/layout/agree_privacy/btn_agree");
    game.Press(login + "/layout/btns/btn_guest");
    ASSERT_TRUE(game.Runtime().RunUntil([] { return states::isPlay; }, 10));
    const double playAt = engine::Time::realtimeSinceStartup();
    // The account panel is filled at play's start, under the HUD that is still hidden.
    EXPECT_EQ(Lobby_account::t_level()->text(), "Lv.1");
    EXPECT_EQ(Lobby_account::t_nickname()->text(), zavod::nickname());
    EXPECT_EQ(DebugLines("HIDE WINDOW ALL"), 0u);
    ASSERT_TRUE(game.Runtime().RunUntil([] { return DebugLines("HIDE WINDOW ALL") > 0; }, 2));
    const double waited = engine::Time::realtimeSinceStartup() - playAt;
    EXPECT_GE(waited, 0.5 - 1e-9);
    EXPECT_LT(waited, 0.5 + 2.0 / 60);
    EXPECT_TRUE(game.ExpectActive(hud));
    EXPECT_TRUE(game.ExpectText(hud + "/btns/btn_map/t", json::strUI(7034)));
    EXPECT_TRUE(game.ExpectActive(hud + "/btns/btn_map/selector"));
    EXPECT_TRUE(game.ExpectInactive(hud + "/btns/btn_base/selector"));
    EXPECT_TRUE(game.ExpectInactive(hud + "/top/btn_post")) << "no postbox for a guest";
    EXPECT_TRUE(game.ExpectActive(title)) << "the title stays over the lobby until start";
    game.WaitReal(3);  // the day and week checks, balances, death stones and the counter post
    EXPECT_TRUE(TimeManager_stamp::isKey("LASTTIME_CHECKED_DAILY"));
    EXPECT_TRUE(TimeManager_stamp::isKey("LASTTIME_CHECKED_WEEKLY"));
    EXPECT_FALSE(Lobby::isChecking_dailyItems);
    EXPECT_FALSE(Lobby::isChecking_weeklyItems);
    EXPECT_TRUE(game.Press("canvas/ui_new/dialog_notice/layout/btns/btn_ok"));  // the newest notice
    game.Screenshot(std::string(QM_BINARY_DIR) + "/title.png");
    EXPECT_TRUE(game.Press(title + "/layout/btns/btn_start"));
    EXPECT_FALSE(Title::isShow);
    EXPECT_TRUE(game.WaitInactive(title, 1));
    game.WaitReal(3.5);  // the black fade is gone again
    game.Screenshot(std::string(QM_BINARY_DIR) + "/lobby.png");
}

TEST(Startup, MaintenanceStopsTheChainBeforeTheSheetsAndItsButtonOpensTheNoticePage) {
    qmtest::TestGame game(WithRemote(Start(), {{"IS_BREAKTIME", true}, {"IS_KICK_USERS_ALL", true}}));
    game.ExpectError("system error");
    ASSERT_TRUE(game.WaitActive(kSystemDialog, 5));
    game.WaitReal(3);
    EXPECT_EQ(Lines("(message 0)").size(), 1u) << "one maintenance message";
    EXPECT_TRUE(DebugLines("CHECK. IS KICK USERS ALL") == 0) << "kick-all is not looked at under maintenance";
    EXPECT_TRUE(Lines("splash bar").empty()) << "the bar stays at 0";
    EXPECT_TRUE(DebugLines("URL : ") == 0) << "no sheet request";
    EXPECT_TRUE(game.ExpectActive(kSplash));
    const size_t opened = engine::UrlOpener::Opened().size();
    EXPECT_TRUE(game.Press(kSystemDialog + "/layout/btns/btn_ok"));
    ASSERT_EQ(engine::UrlOpener::Opened().size(), opened + 1);
    EXPECT_EQ(engine::UrlOpener::Opened().back(), configs::URL_NOTICE);
    EXPECT_TRUE(game.Runtime().quitRequested());
}

TEST(Startup, KickAllAloneStopsTheChainToo) {
    qmtest::TestGame game(WithRemote(Start(), {{"IS_KICK_USERS_ALL", true}}));
    game.ExpectError("system error");
    ASSERT_TRUE(game.WaitActive(kSystemDialog, 5));
    game.WaitReal(3);
    EXPECT_EQ(Lines("(message 0)").size(), 1u);
    EXPECT_TRUE(DebugLines("URL : ") == 0);
}

// The version gate compares the device's version with the lowest version the game allows.
TEST(Startup, TheVersionGate) {
    struct Case {
        const char* version;
        bool passes;
    } cases[] = {{"0.52", true}, {"0.60", true}, {"0.51", false}, {"not a number", false}};
    for (const auto& c : cases) {
        qmtest::Fixture f = Start();
        f.device.appVersion = c.version;
        engine::ClearLog();
        qmtest::TestGame game(f);
        if (!c.passes) game.ExpectError("system error");
        game.WaitReal(5);
        EXPECT_EQ(userData::data_sys["last_version"], c.version);
        const bool reachedSheets = !Lines("splash bar 0.80").empty();
        EXPECT_EQ(reachedSheets, c.passes) << c.version;
        if (c.passes) continue;
        EXPECT_EQ(Lines("(message 1)").size(), 1u) << c.version;
        EXPECT_EQ(Lines("splash bar").back(), "splash bar 0.30") << "the bar stays at 0.3";
        ASSERT_FALSE(userData::data_log.empty());
        EXPECT_EQ(userData::data_log.back().substr(10), "*50");
        userData::data_log.clear();
        userData::data_sys.clear();
    }
}

TEST(Startup, WithoutANetworkTheMessageStaysUpAndTheChainGoesOn) {
    qmtest::Fixture f = Start();
    f.device.online = false;
    qmtest::TestGame game(f);
    game.ExpectError("system error");
    game.WaitReal(5);
    EXPECT_FALSE(Lines("splash bar 0.80").empty()) << "the chain reaches the sheet download anyway";
    EXPECT_EQ(Lines("(message 2)").size(), 1u) << "the network test raises the message once";
}

// Regression: the backend stand-in refused a flagged account at its sign-in, so the game's own
// account gate never ran. Now the account signs in, reads its flag and stops at the gate with
// error 18, before the scene is prepared and play starts.
TEST(Startup, AFlaggedAccountStopsAtTheAccountGateWithError18) {
    qmtest::Fixture f = Start();
    f.With("backend_seed.json",
           R"({"accounts": [{"id": "x", "guest_device": "test-device", "nickname": "X", "flagged": true}]})");
    qmtest::TestGame game(f);
    game.ExpectError("system error 18 (message 3)");
    const std::string login = "canvas/ui_new/dialog_login";
    ASSERT_TRUE(game.WaitActive(login, 10));
    game.Press(login + "/layout/agree_privacy/btn_agree");
    game.Press(login + "/layout/btns/btn_guest");
    ASSERT_TRUE(game.WaitActive(kSystemDialog, 10));
    const std::string desc =
        engine::FindPath(kSystemDialog + "/layout/t_desc")->GetComponent<engine::ui::Text>()->text();
    EXPECT_NE(desc.find("\nERROR CODE : 18"), std::string::npos) << desc;
    game.WaitReal(2);
    EXPECT_FALSE(states::isPlay) << "the run stops at the gate";
    EXPECT_EQ(Lines("(message 3)").size(), 1u);
}

// A step that throws shows the system error naming the step instead of leaving the splash up
// with nothing to press: here the scene lacks the service host the clock lives on.
TEST(Startup, AStepThatFailsShowsTheSystemErrorNamingIt) {
    qmtest::TempDir scene;
    // Every file and window folder of the scene but the service host's.
    for (const auto& file : std::filesystem::directory_iterator(std::string(QM_ASSETS_DIR) + "/scene"))
        if (file.path().filename() != "system.json")
            std::filesystem::copy(file.path(), scene.path() + "/" + file.path().filename().string(),
                                  std::filesystem::copy_options::recursive);
    qmtest::Fixture f = Start();
    f.sceneDir = scene.path();
    f.bootErrors = {"No active object '_system'"};
    qmtest::TestGame game(f);
    game.ExpectError("start-up stopped at INIT_CLOCK");
    game.ExpectError("system error INIT_CLOCK (message 3)");
    game.ExpectError("service host _system is missing");  // the sign-in components have no host either
    ASSERT_TRUE(game.WaitActive(kSystemDialog, 5));
    EXPECT_TRUE(Lines("splash bar").empty());
}

TEST(Startup, TheBarIgnoresAMissingSplash) {
    qmtest::TestGame game;  // the scene comes up without the start-up chain
    engine::GameObject* splash = engine::FindPath(kSplash);
    if (splash) engine::Destroy(*splash);
    game.WaitFrames(1);
    engine::ClearLog();
    states::Set_barStarter(0.5f);
    EXPECT_TRUE(Lines("splash bar").empty());
}

}  // namespace

/*
 * Runs the watcher that looks for a second sign-in of the same account, once with the account left
 * alone and once with it signed in elsewhere. A guest session comes first, then the watcher is
 * attached to the system object and time is moved to both sides of its 300 s interval. Detection
 * leads to a notice, and the game quits only when the player confirms it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "accounts/zavod_account_guest.h"
#include "accounts/zavod_duplicateChecker.h"
#include "backend/zavod.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/device/Device.h"
#include "services/LocalBackend.h"
#include "services/Services.h"
#include "sheets/json.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

namespace {

using namespace qm;

struct WatchCase {
    const char* name;
    bool otherDevice;  // the same account signs in on another device meanwhile
};

void PrintTo(const WatchCase& c, std::ostream* os) {
    *os << c.name;
}

size_t DebugLines(const std::string& text) {
    size_t n = 0;
    for (const auto& line : tool::messages()) n += line.find(text) != std::string::npos;
    return n;
}

class DuplicateWatcher : public ::testing::TestWithParam<WatchCase> {};

TEST_P(DuplicateWatcher, EndsTheRunOnlyWhenTheAccountSignsInElsewhere) {
    const WatchCase& c = GetParam();
    qmtest::TestGame game;
    ASSERT_TRUE(json::ParsingJson("language", qmtest::ReadGameSheet("5630_language.json")));
    zavod::plugin = services::Plugin::GetInstance();
    auto signIn = zavod_account_guest::SignIn();
    while (!signIn.IsDone()) game.Runtime().Frame();
    zavod::userInfo = signIn.Result();

    engine::GameObject& host = *v::trSystem();
    zavod_duplicateChecker& watcher = zavod_duplicateChecker::AttachOnce(host);
    EXPECT_EQ(&zavod_duplicateChecker::AttachOnce(host), &watcher) << "one watcher per host";
    game.WaitFrames(2);  // the watcher starts its alive check
    // Goes straight to the backend with the same device id, so the account gets a newer session
    // that the running game knows nothing of.
    if (c.otherDevice) services::Services::Current()->backend().GuestSignIn(engine::Device::DeviceId());

    // Stops one second short of the interval, so the second sign-in exists but has not been asked
    // about. The 120 frames after it pass the 300 s mark and leave time for the answer.
    game.WaitReal(299);
    EXPECT_FALSE(watcher.detected()) << "the backend is asked every 300 s";
    game.Runtime().RunFrames(2 * 60);  // frames go on after a quit is asked
    EXPECT_EQ(watcher.detected(), c.otherDevice);
    // Exactly one line, so frames after the detection do not report it again.
    EXPECT_EQ(DebugLines("Duplicate connection has been detected."), c.otherDevice ? 1u : 0u);
    if (!c.otherDevice) return;
    EXPECT_FALSE(game.Runtime().quitRequested()) << "the notice asks first";
    EXPECT_TRUE(game.ExpectActive("canvas/ui_new/dialog_notice"));
    EXPECT_TRUE(game.Press("canvas/ui_new/dialog_notice/layout/btns/btn_ok"));
    EXPECT_TRUE(game.Runtime().quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Sessions, DuplicateWatcher,
                         ::testing::Values(WatchCase{"alone", false}, WatchCase{"signed_in_elsewhere", true}),
                         [](const ::testing::TestParamInfo<WatchCase>& p) {
                             // gtest allows only letters, digits and underscores in these names,
                             // which is why the cases are named without spaces.
                             return std::string(p.param.name);
                         });

}  // namespace

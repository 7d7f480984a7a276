// The partner's user check against a local stand-in of the partner's web service: the form's
// fields and their order for each kind of login, the uid of the current account only, the
// client key never in the log, and a failing service that changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/tessaly_service.h"
#include "backend/zavod.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/configs.h"
#include "core/keys.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "playerdata/userData.h"
#include "playerdata/userData_playerStats.h"
#include "support/PartnerServer.h"
#include "support/TestGame.h"

namespace {

using namespace qm;
using Form = qmtest::PartnerServer::Form;

qmtest::Fixture PartnerDevice() {
    qmtest::Fixture f;
    f.device.model = "Pixel 7 Pro";
    f.device.operatingSystem = "Android OS 14 / API-34";
    f.device.systemMemoryMb = 7680;
    f.device.graphicsApi = "Vulkan";
    f.device.graphicsMemoryMb = 2048;
    f.device.appVersion = "0.52";
    return f;
}

class Tessaly : public ::testing::Test {
  protected:
    Tessaly() {
        config_system::data()["isLog"] = true;
        game.WaitFrames(2);
        configs::URL_TESSALY = partner.BaseUrl();
        userData::data_player_stats = userData_playerStats::Get_default();
    }

    // The checks whose outcome is logged so far.
    static int Answered() {
        int n = 0;
        for (const engine::LogLine& line : engine::LogLines())
            n += line.text.find("TESSALY SERVICE. QVUserCheck ") != std::string::npos;
        return n;
    }
    // Starts `count` checks and runs frames until each one's outcome is logged.
    void Checks(int count) {
        const int target = Answered() + count;
        for (int i = 0; i < count; ++i) tessaly_service::Login();
        game.Runtime().RunUntil([&] { return Answered() >= target; }, 10);
        EXPECT_EQ(Answered(), target);
    }

    // The partner outlives the game, whose network client closes its kept-alive connections
    // first; the partner then stops at once.
    qmtest::PartnerServer partner;
    qmtest::TestGame game{PartnerDevice()};
};

Form Expected(const std::string& uid, bool withNetworkUid) {
    Form f = {{"client_key", "mxqoat_vzyhkp_wen"},
              {"version", "0.52"},
              {"device_uid", "test-device"},
              {"locale", "English"},
              {"extra1", "Pixel%207%20Pro"},
              {"extra2", "Android%20OS%2014%20%2F%20API-34"},
              {"extra3", "7680"},
              {"extra4", "Vulkan"},
              {"extra5", "2048"},
              {"provider", "googleplay"},
              {"network_type", "google"}};
    if (withNetworkUid) f.emplace_back("network_uid", uid);
    f.emplace_back("platform_uid", uid);
    f.emplace_back("platform_type", "aos");
    return f;
}

TEST_F(Tessaly, EachLoginSendsTheFormOfItsKindWithTheCurrentAccountsUidOnly) {
    struct Case {
        const char* name;
        const char* loginType;
        const char* googleUidOnDevice;  // the last Google sign-in of the device, or null
        Form expected;
    };
    const std::vector<Case> cases = {
        {"guest", "guest", nullptr, Expected("", false)},
        {"guest after a Google player on the device", "guest", "g-other", Expected("", false)},
        {"google", "google", "g-uid-1", Expected("g-uid-1", true)},
        {"apple after a Google player on the device", "apple", "g-other", Expected("", true)},
    };
    ASSERT_TRUE(partner.running());
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zavod::loginType_current = c.loginType;
        userData::info_account.erase(std::string(keys::UID_FIREBASE_GOOGLE));
        if (c.googleUidOnDevice)
            userData::info_account[std::string(keys::UID_FIREBASE_GOOGLE)] = c.googleUidOnDevice;
        engine::ClearLog();
        Checks(1);
        std::vector<Form> forms = partner.Forms();
        ASSERT_EQ(forms.size(), ++sent);
        EXPECT_EQ(forms.back(), c.expected);
        EXPECT_EQ(forms.back().size(), std::string(c.loginType) == "guest" ? 13u : 14u);
        EXPECT_EQ(partner.ContentTypes().back(), "application/x-www-form-urlencoded");
    }
}

TEST_F(Tessaly, TwoLobbyStartsSendTwoChecks) {
    zavod::loginType_current = "guest";
    Checks(2);
    std::vector<Form> forms = partner.Forms();
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[0], forms[1]);
    EXPECT_EQ(forms[0].size(), 13u);
    EXPECT_TRUE(game.ExpectLog("QVUserCheck"));
    EXPECT_TRUE(game.ExpectLog("TESSALY SERVICE. QVUserCheck Success: {\"result\":\"ok\"}"));
}

// Runs of the game with no partner service of their own get the packaged stand-in's answer.
TEST_F(Tessaly, ThePackagedStandInAnswersWhenNoServiceIsConfigured) {
    configs::URL_TESSALY = "file://" QM_ASSETS_DIR "/partner";
    zavod::loginType_current = "guest";
    Checks(1);
    EXPECT_TRUE(game.ExpectLog("TESSALY SERVICE. QVUserCheck Success: {\"result\":\"ok\""));
}

// A refusing service and one that is not there at all: only the debug line tells.
TEST_F(Tessaly, AFailingServiceChangesNothingAndTheKeyNeverReachesTheLog) {
    zavod::loginType_current = "google";
    userData::info_account[std::string(keys::UID_FIREBASE_GOOGLE)] = "g-uid-1";
    const auto statsBefore = userData::data_player_stats;
    const auto accountBefore = userData::info_account;
    const int callsBefore = zavod::CallCount();

    partner.AnswerWith(500);
    Checks(1);
    EXPECT_TRUE(engine::LogContains("TESSALY SERVICE. QVUserCheck Failed: "));

    engine::ClearLog();
    configs::URL_TESSALY = "http://127.0.0.1:1";  // nothing listens there
    Checks(1);
    EXPECT_TRUE(engine::LogContains("TESSALY SERVICE. QVUserCheck Failed: "));

    EXPECT_EQ(userData::data_player_stats, statsBefore);
    EXPECT_EQ(userData::info_account, accountBefore);
    EXPECT_EQ(zavod::CallCount(), callsBefore);
    EXPECT_FALSE(Toast::isShow);
    EXPECT_FALSE(Waiting::isWaiting);

    // The successful check's lines too: the key is in the request, never in a line.
    configs::URL_TESSALY = partner.BaseUrl();
    partner.AnswerWith(200);
    Checks(1);
    for (const engine::LogLine& line : engine::LogLines())
        EXPECT_EQ(line.text.find(configs::TESSALY_CLIENT_KEY), std::string::npos) << line.text;
    for (const std::string& line : tool::messages())
        EXPECT_EQ(line.find(configs::TESSALY_CLIENT_KEY), std::string::npos) << line;
}

}  // namespace

// The sign-in dialog end to end against the stand-ins: the first start's panel and consent,
// the guest sign-in and its completion, the automatic sign-in of a second start, the error
// notices, and the move of a guest to a Google account in its outcomes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "accounts/Dialog_login.h"
#include "accounts/zavod.h"
#include "core/Waiting.h"
#include "core/states.h"
#include "core/time.h"
#include "core/v.h"
#include "economy/zavod_resource.h"
#include "engine/Runtime.h"
#include "playerdata/userData.h"
#include "playerdata/userData_sys.h"
#include "services/LocalBackend.h"
#include "services/LocalIdentity.h"
#include "services/LocalPlugin.h"
#include "services/Services.h"
#include "sheets/json.h"
#include "support/BackendFixture.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

namespace fs = std::filesystem;

constexpr const char* kPanel = "canvas/ui_new/dialog_login";
constexpr const char* kGuest = "canvas/ui_new/dialog_login/layout/btns/btn_guest";
constexpr const char* kAgree = "canvas/ui_new/dialog_login/layout/agree_privacy/btn_agree";

// One start of the game on a device: the headless game, then what the start-up sequence does
// before the sign-in (trusted clock, device settings, sheets, backend client, sign-in record),
// with every backend request recorded.
struct Start {
    qmtest::TestGame game;
    std::unique_ptr<qmtest::RecordingPlugin> recorder;

    explicit Start(qmtest::Fixture fixture = qmtest::Fixture::NewDevice()) : game(std::move(fixture)) {
        qm::time::url = "";
        states::time = &v::trSystem()->AddComponent<qm::time>();
        userData_sys::Load();
        EXPECT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
        zavod::Pre().Detach();
        recorder = std::make_unique<qmtest::RecordingPlugin>(svc().plugin());
        zavod::plugin = recorder.get();
        userData::Load_info_account();
    }

    services::Services& svc() { return *services::Services::Current(); }
    services::LocalBackend& backend() { return svc().backend(); }

    bool Until(const std::function<bool()>& condition, double seconds = 20) {
        bool held = game.Runtime().RunUntil(condition, seconds);
        EXPECT_TRUE(held) << "the condition did not hold within " << seconds << " s";
        return held;
    }
    template <class T>
    T Run(engine::Task<T> task) {
        Until([&] { return task.IsDone(); });
        if constexpr (!std::is_void_v<T>) return task.Result();
    }
    int Sent(const std::string& call) const {
        int n = 0;
        for (auto& s : recorder->sent) n += s.call == call;
        return n;
    }
    // Ticks the consent and presses the guest button, then waits for the whole sign-in.
    void SignInGuestFromPanel() {
        EXPECT_TRUE(game.WaitActive(kPanel));
        if (!Dialog_login::isCheckedPrivacy) game.Press(kAgree);
        game.Press(kGuest);
        Until([] { return zavod::isLogined() && !Waiting::isWaiting; });
    }
};

std::string LastLogEntry() {
    return userData::data_log.empty() ? "" : userData::data_log.back().substr(11);
}

TEST(SignIn, AFreshDeviceShowsThePanelAndAsksForConsentBeforeAnyRequest) {
    Start start;
    Dialog_login::Show("title").Detach();
    ASSERT_TRUE(start.game.WaitActive(kPanel));
    EXPECT_TRUE(start.game.ExpectActive(kGuest));
    EXPECT_TRUE(start.game.ExpectText(std::string(kGuest) + "/t", json::strUI(194)));
    EXPECT_TRUE(start.game.ExpectText(std::string(kPanel) + "/layout/btn_close/t", json::strUI(4)));
    EXPECT_TRUE(start.game.ExpectActive(std::string(kAgree) + "/icon/off"));

    start.game.Press(kGuest);
    start.game.WaitReal(1);
    EXPECT_TRUE(start.recorder->sent.empty()) << "no request without the consent";
    EXPECT_TRUE(start.game.ExpectActive("canvas/ui_new/toast"));
    EXPECT_TRUE(start.game.ExpectText("canvas/ui_new/toast/layout/btn/t", json::strUI(4520)));
    EXPECT_FALSE(zavod::isLogined());

    start.SignInGuestFromPanel();
    EXPECT_EQ(start.Sent("GuestSignIn"), 1);
    auto accounts = start.backend().Accounts();
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].kind, "guest");
    EXPECT_EQ(accounts[0].nickname, accounts[0].openId) << "a new guest is named after its open id";
    EXPECT_EQ(zavod::nickname(), accounts[0].openId);
    EXPECT_EQ(userData::info_account["LOGIN_TYPE"], "guest");
    EXPECT_EQ(userData::info_account["zavod_openId"], accounts[0].openId);
    EXPECT_EQ(userData::account_type(), "guest");
    EXPECT_EQ(userData::data_sys["history_openid"], "," + accounts[0].openId);
    EXPECT_EQ(LastLogEntry(), "1");
    EXPECT_TRUE(start.game.ExpectInactive(kPanel));
    EXPECT_FALSE(Waiting::isWaiting);
}

}  // namespace

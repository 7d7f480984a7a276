#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "accounts/Dialog_login.h"
#include "accounts/firebase.h"
#include "backend/zavod.h"
#include "core/Waiting.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "playerdata/userData.h"
#include "playerdata/userData_sys.h"
#include "services/AccountPicker.h"
#include "services/LocalAuth.h"
#include "services/LocalBackend.h"
#include "services/LocalIdentity.h"
#include "services/LocalPlugin.h"
#include "services/LocalWebView.h"
#include "services/Services.h"
#include "sheets/json.h"
#include "support/BackendFixture.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

// One start of the game for the provider sign-ins and the account deletion: the headless
// game, what start-up does before the sign-in (trusted clock, device settings, sheets,
// backend client, sign-in record, authentication start-up), every backend request recorded.
namespace qmtest {

inline constexpr const char* kLoginPanel = "canvas/ui_new/dialog_login";
inline constexpr const char* kLoginAgree = "canvas/ui_new/dialog_login/layout/agree_privacy/btn_agree";
inline constexpr const char* kLoginGoogle = "canvas/ui_new/dialog_login/layout/btns/btn_google";
inline constexpr const char* kLoginApple = "canvas/ui_new/dialog_login/layout/btns/btn_apple";
inline constexpr const char* kNotice = "canvas/ui_new/dialog_notice";
inline constexpr const char* kPlayerOne = "player.one@example.test";
inline constexpr const char* kPlayerTwo = "player.two@example.test";
inline constexpr const char* kApplePlayer = "apple.player@example.test";

// An account picker that keeps every request open, so a test can answer a page itself.
class HoldingPicker : public services::AccountPicker {
  public:
    void Pick(const services::PickRequest& request,
              std::function<void(const services::PickOutcome&)> done) override {
        requests.push_back(request);
        pending.push_back(std::move(done));
    }
    std::vector<services::PickRequest> requests;
    std::vector<std::function<void(const services::PickOutcome&)>> pending;
};

struct ProviderStart {
    TestGame game;
    std::unique_ptr<RecordingPlugin> recorder;

    explicit ProviderStart(Fixture fixture = Fixture::NewDevice()) : game(std::move(fixture)) {
        qm::time::url = "";
        qm::states::time = &qm::v::trSystem()->AddComponent<qm::time>();
        qm::userData_sys::Load();
        EXPECT_TRUE(qm::json::ParsingSheets(GameSheets()));
        qm::zavod::Pre().Detach();
        recorder = std::make_unique<RecordingPlugin>(svc().plugin());
        qm::zavod::plugin = recorder.get();
        qm::userData::Load_info_account();
        // The debug ring keeps only its last lines: every line it held is kept here.
        for (auto phase : {engine::FramePhase::BeginFrame, engine::FramePhase::EndFrame})
            hooks.push_back(game.Runtime().AddHook(phase, [this] {
                for (const auto& m : qm::tool::messages()) debugLines.insert(m);
            }));
        Run(qm::firebase::Init());
    }
    ~ProviderStart() {
        for (int id : hooks) game.Runtime().RemoveHook(id);
        svc().identity().SetInteractivePicker(nullptr);
    }

    std::set<std::string> debugLines;
    std::vector<int> hooks;

    services::Services& svc() { return *services::Services::Current(); }
    services::LocalBackend& backend() { return svc().backend(); }
    services::LocalIdentity& identity() { return svc().identity(); }
    services::ScriptedPicker& picker() { return identity().scriptedPicker(); }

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
    // The identity user ids that backend sign-ins asked for, in order.
    std::vector<std::string> LinkedUids() const {
        std::vector<std::string> out;
        for (auto& s : recorder->sent)
            if (s.call == "CustomLink") out.push_back(s.args.at(0));
        return out;
    }
    // The identity user id behind a test account (made when it has none yet).
    std::string Uid(const char* provider, const char* email) { return *identity().UidOf(provider, email); }
    // A provider ID token of a test account, as its provider issues it.
    std::string ProviderToken(const char* provider, const char* email) {
        return identity().IssueProviderToken(*identity().FindTestAccount(provider, email), "");
    }
    std::string Record(const std::string& key) const {
        auto it = qm::userData::info_account.find(key);
        return it == qm::userData::info_account.end() ? "<none>" : it->second;
    }
    // Ticks the consent on the title's panel and presses a provider button.
    void PressProvider(const char* button) {
        qm::Dialog_login::Show("title").Detach();
        ASSERT_TRUE(game.WaitActive(kLoginPanel));
        game.Press(kLoginAgree);
        game.Press(button);
    }
    // Signs in with Google through the title's panel and waits for the session.
    void SignInGoogle(const char* email) {
        picker().Push(services::PickOutcome::Complete(email));
        PressProvider(kLoginGoogle);
        Until([] { return qm::zavod::isLogined() && !qm::Waiting::isWaiting; });
    }
    // Every text that reached a log line or the game's debug ring.
    std::string AllLogs() const {
        std::string all;
        for (auto& l : engine::LogLines()) all += l.text + "\n";
        for (auto& m : debugLines) all += m + "\n";
        for (auto& m : qm::tool::messages()) all += m + "\n";
        return all;
    }
};

}  // namespace qmtest

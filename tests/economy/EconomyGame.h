#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/zavod_account_guest.h"
#include "backend/zavod.h"
#include "backend/zavod_resource.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/configs.h"
#include "core/states.h"
#include "core/time.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_playerStats.h"
#include "services/LocalBackend.h"
#include "services/LocalPlugin.h"
#include "services/Services.h"
#include "sheets/json.h"
#include "support/BackendFixture.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

// The whole game headless with the game's sheets, a trusted clock, a signed-in guest and its
// backend client behind a recording client, for the tests of the resource facade and the
// grants. Debug lines reach the log, so tests can read them.
namespace qmtest {

class EconomyGame : public ::testing::Test {
  protected:
    EconomyGame() {
        qm::config_system::data()["isLog"] = true;
        game.WaitFrames(2);
        EXPECT_TRUE(qm::json::ParsingSheets(GameSheets()));
        qm::userData::data_player_stats = qm::userData_playerStats::Get_default();
        // A new player's decks: the stage map draws the unit deck whenever it redraws.
        qm::userData::data_decks["unit"] = qm::userData_default::get_new_decks_unit();
        qm::userData::data_decks["artifact"] = qm::userData_default::get_new_decks_artifact();
        recorder = std::make_unique<RecordingPlugin>(svc().plugin());
        qm::zavod::plugin = recorder.get();
        qm::states::time = &qm::v::trSystem()->AddComponent<qm::time>();
        qm::zavod::userInfo = Run(qm::zavod_account_guest::SignIn());
        openId = qm::zavod::userInfo["openID"];
        recorder->sent.clear();
    }

    // Runs frames until the step is done (at most `maxFrames`) and answers its value.
    template <class T>
    T Run(engine::Task<T> task, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && !task.IsDone(); ++i) game.Runtime().Frame();
        EXPECT_TRUE(task.IsDone()) << "the step did not finish within " << maxFrames << " frames";
        if constexpr (!std::is_void_v<T>) {
            if (!task.IsDone()) return T{};
            return task.Result();
        }
    }

    services::Services& svc() { return *services::Services::Current(); }
    services::LocalBackend& backend() { return svc().backend(); }

    // Sets backend balances directly (outside the wrappers and the request count) and loads
    // them all into the cache.
    void Balances(std::vector<services::ItemModel> items) {
        bool done = false;
        svc().plugin().CurrencyManager().Put(std::move(items), [&](const services::Answer& a) {
            EXPECT_TRUE(a.ok()) << a.error;
            done = true;
        });
        game.Runtime().RunUntil([&] { return done; }, 10);
        EXPECT_TRUE(Run(qm::zavod_resource::LoadResourceAll()));
        recorder->sent.clear();
    }
    int64_t BackendBalance(const std::string& code) { return backend().Balance(openId, code); }

    // The balance-changing requests sent (reads left out: the counters read what they show).
    std::vector<std::string> Changes() {
        std::vector<std::string> out;
        for (auto& call : recorder->Calls())
            if (call != "CurrencyAll" && call != "CurrencyGet") out.push_back(call);
        return out;
    }

    // The text of a label under the interface root.
    std::string TextAt(const std::string& path) {
        engine::GameObject* o = engine::Find(*qm::v::trUI_new(), path);
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no label " + path + ">";
    }

    // Marks every tutorial topic as seen, for tests whose screens a new player's guide would cover.
    static void SkipTutorials() {
        for (int topic : {10, 20, 40, 50, 60, 70, 80, 100, 110}) qm::userData::Set_complete_tutorial(topic);
    }

    // Presses the button and lets 3 s pass; answers the last toast shown meanwhile, or "".
    std::string PressAndSettle(const std::string& path) {
        std::string toast;
        qm::Toast::Hide();
        game.Press(path);
        game.Runtime().RunUntil(
            [&] {
                if (qm::Toast::isShow) toast = TextAt("toast/layout/btn/t");
                return false;
            },
            3);
        return toast;
    }

    // Two presses of a payout button, the second while the first one's payout waits for the
    // backend and after the waiting overlay went down, as each resource change takes it down
    // when it ends. Both must reach the button; the answers then come, and 3 s pass.
    void PressTwice(const std::string& path) {
        svc().plugin().delivery().Hold();
        EXPECT_TRUE(game.Press(path));
        qm::Waiting::Hide();
        EXPECT_TRUE(game.Press(path)) << "the second press reaches the button";
        svc().plugin().delivery().Release();
        game.WaitReal(3);
    }

    // The request ids of the charges sent, in order.
    std::vector<std::string> ChargeIds() {
        std::vector<std::string> ids;
        for (const auto& sent : recorder->sent)
            if (sent.call == "Charge") ids.push_back(sent.requestId);
        return ids;
    }

    TestGame game;
    std::unique_ptr<RecordingPlugin> recorder;
    std::string openId;
};

}  // namespace qmtest

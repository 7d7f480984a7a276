#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "accounts/zavod_account_guest.h"
#include "backend/zavod.h"
#include "core/configs.h"
#include "core/states.h"
#include "core/time.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/ui/Text.h"
#include "playerdata/userData_sys.h"
#include "services/LocalBackend.h"
#include "services/LocalPlugin.h"
#include "services/Services.h"
#include "sheets/json.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

// The whole game headless with the game's sheets, the trusted clock on the service host and
// this device's guest account signed in at the backend stand-in, which `seed`
// (backend_seed.json) fills first. For the tests of the lobby windows that talk to the backend.
namespace qmtest {

class SignedInGame : public ::testing::Test {
  public:
    explicit SignedInGame(const std::string& seed) : game(Fixture().With("backend_seed.json", seed)) {
        game.WaitFrames(2);
        EXPECT_TRUE(qm::json::ParsingSheets(GameSheets()));
        qm::config_system::data()["isLive"] = false;
        qm::states::time = &qm::v::trSystem()->AddComponent<qm::time>();
        Run(qm::userData_sys::Load_data_sys());
        qm::zavod::plugin = &svc().plugin();
        qm::zavod::userInfo = Run(qm::zavod_account_guest::SignIn());
        EXPECT_FALSE(qm::zavod::userInfo.contains("ERROR_CODE"));
    }
    ~SignedInGame() { qm::states::time = nullptr; }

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

    // Runs frames until no backend answer has been waiting for a few frames in a row, so
    // chains of requests started by the game (and dropped by it) have ended.
    void Settle(int maxFrames = 1200) {
        for (int quiet = 0, i = 0; quiet < 3 && i < maxFrames; ++i) {
            game.Runtime().Frame();
            quiet = svc().plugin().delivery().pending() == 0 ? quiet + 1 : 0;
        }
    }

    services::Services& svc() { return *services::Services::Current(); }
    services::LocalBackend& backend() { return svc().backend(); }

    // The text of a label below `from`, or a marker naming the path when there is none.
    static std::string TextAt(engine::GameObject* from, const std::string& path) {
        engine::GameObject* o = from ? engine::Find(*from, path) : nullptr;
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no label " + path + ">";
    }

    TestGame game;
};

}  // namespace qmtest

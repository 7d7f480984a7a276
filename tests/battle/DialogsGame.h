#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/zavod_resource.h"
#include "core/Value.h"
#include "economy/EconomyGame.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "lobby/Lobby_map.h"
#include "sheets/json_resource.h"

// The whole game headless with a signed-in guest, the game's sheets and the trusted clock,
// for the result, sweep and tutorial windows, which are driven through their own entry
// points and buttons.
namespace qmtest {

class DialogsGame : public EconomyGame {
  protected:
    // The stage the result or sweep is about.
    void Stage(const std::string& mapType, int stage) {
        qm::Lobby_map::selected_map_type = mapType;
        qm::Lobby_map::selected_stageId(stage);
    }
    // The backend balance of a resource sheet id.
    int64_t BalanceOf(int resourceId) {
        return BackendBalance(qm::zavod_resource::code(qm::json_resource::key(resourceId)));
    }
    // Lets pending backend answers and uploads arrive.
    void Settle(double realSeconds = 1) { game.WaitReal(realSeconds); }
    bool ActiveUnderUi(const std::string& path) {
        engine::GameObject* o = engine::Find(*qm::v::trUI_new(), path);
        return o && o->activeSelf();
    }
    static std::string NotEnough(int nameId) {
        std::string t = qm::json::strUI(265);
        return t.replace(t.find("{name}"), 6, qm::json::strUI(nameId));
    }
};

}  // namespace qmtest

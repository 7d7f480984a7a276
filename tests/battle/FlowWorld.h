#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/zavod.h"
#include "battle/Battle.h"
#include "battle/Map.h"
#include "core/Timespeed.h"
#include "core/v.h"
#include "economy/EconomyGame.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby_map.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_sys.h"

// The whole game headless with the game's sheets and maps, a signed-in guest with death
// stones, the time-speed presets and a plain stand-in of the selected life tower (the life
// tower templates belong to the tower's own module), for the battle flow, map and camera tests.
namespace qmtest {

class FlowWorld : public EconomyGame {
  protected:
    static constexpr const char* kHud = "window/hud_ingame/";

    FlowWorld() {
        Run(qm::userData_sys::Load_data_sys());  // the device settings: music, battle buttons
        // A new player's units and life towers, whose stats the battle assembles.
        qm::userData::data_myItems["unit"] = qm::userData_default::get_new_myTowers();
        qm::userData::data_myItems["lifetower"] = qm::userData_default::get_new_myLifeTowers();
        qm::v::trSystem()->AddComponent<qm::Timespeed>();
        qm::zavod::loginType_current = std::string(qm::zavod::kLoginGuest);
        RegisterTower(qm::userData::selected_lifeTowerId());
        Balances({{"AP", 100}});
        SkipTutorials();
    }

    // The life tower's template, or where the game has none, a plain one with the children the
    // map looks up and its centre 0.5 cells up.
    static void RegisterTower(int id) {
        if (engine::Templates::Exists("new/lifetower/" + std::to_string(id))) return;
        auto tower = std::make_unique<engine::GameObject>(std::to_string(id));
        tower->CreateChild("selector");
        tower->CreateChild("pos_center").SetLocalPosition({0, 0.5f, 0});
        engine::Templates::Register("new/lifetower/" + std::to_string(id), std::move(tower));
    }

    // Starts a battle as the stage map does, with the stage map's selection set to match.
    void Begin(const std::string& type, int stage) {
        const bool stageMap = type == "general" || type == "tiny" || type == "boss";
        qm::Lobby_map::selected_tap_name = stageMap ? type : "special";
        qm::Lobby_map::selected_map_type = type;
        qm::Battle::Begin(type, stage);
        game.WaitFrames(1);
    }

    // Runs a step to its end (the tear-down, the give-up).
    void Finish(engine::Task<void> task) { Run(std::move(task)); }

    engine::GameObject* Ui(const std::string& path) { return engine::Find(*qm::v::trUI_new(), path); }
    engine::GameObject* World(const std::string& path) { return engine::Find(*qm::v::trIngame(), path); }
    std::string HudText(const std::string& path) { return TextAt(kHud + path); }
    bool HudShown(const std::string& path) {
        engine::GameObject* o = Ui(kHud + path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeInHierarchy();
    }
    template <class T>
    T* OnHost() {
        return qm::v::trSystem()->GetComponent<T>();
    }

    // Whether a debug line containing `text` was logged since `from` (an index into the log).
    static bool Logged(const std::string& text, size_t from = 0) {
        const auto lines = engine::LogLines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return true;
        return false;
    }
    static int CountLogged(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::LogLines()) n += line.text.find(text) != std::string::npos;
        return n;
    }

    engine::render::Camera& Cam() { return *qm::v::cam(); }
    void Pointer(engine::input::InputEvent e) { engine::input::InputSystem::Current()->Push(e); }
};

}  // namespace qmtest

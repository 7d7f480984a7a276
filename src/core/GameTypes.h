#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"

// The game's components that layout and template files may name, registered once per run
// by the game's boot. Each group registers its own.
namespace qm::GameTypes {

// Registers a component that a file may name and that takes no properties.
template <class T>
void RegisterPlain(const char* name) {
    engine::ComponentTypes::Register(name, [](engine::GameObject& obj, const nlohmann::json&, std::string&) {
        obj.AddComponent<T>();
        return true;
    });
}

void RegisterCore();        // small reusable behaviours and screen components
void RegisterBattle();      // battle flow, map, HUD
void RegisterDialogs();     // result, sweep, tutorial
void RegisterPlacement();   // deck, placement, placed units
void RegisterTower();       // stats, experience, upgrades, life tower
void RegisterEnemies();     // waves, enemies, buffs, bullets
void RegisterBehavioursA(); // unit behaviours
void RegisterBehavioursB(); // unit behaviours
void RegisterShop();        // shop and inventory
void RegisterBasecamp();    // base camp

// All of the above, in that order.
void RegisterAll();

}  // namespace qm::GameTypes

#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"

// The game's components that layout and template files may name, registered once per run
// by the game's boot (game/Boot.h, GameTypes::RegisterAll). Each group registers its own and
// declares its function in its own layer.
namespace qm::GameTypes {

// Registers a component that a file may name and that takes no properties.
template <class T>
void RegisterPlain(const char* name) {
    engine::ComponentTypes::Register(name, [](engine::GameObject& obj, const nlohmann::json&, std::string&) {
        obj.AddComponent<T>();
        return true;
    });
}

void RegisterCore();  // small reusable behaviours and screen components

}  // namespace qm::GameTypes

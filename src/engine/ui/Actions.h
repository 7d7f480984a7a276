#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Ref.h"

// Named actions that listeners declared in layout files call ("onClick": [{"action":
// "SetActive", "target": "../panel", "arg": false}]). Game code registers its own actions
// by name; two are built in:
//   "SetActive"  arg true/false: activates or deactivates the target object
//   "SetText"    arg text: sets the target's label (Text) or input field text
// A listener with "dynamic": true passes the event's own value (a typed text, a toggle's
// state) as the argument instead.
namespace engine {
class GameObject;
}

namespace engine::ui {

struct PersistentCall {
    std::string action;
    Ref<GameObject> target;  // the object the action works on
    nlohmann::json arg;      // the fixed argument
    bool dynamic = false;    // pass the event's value instead of `arg`
    std::string where;       // the object the listener belongs to, for error lines
};

class Actions {
  public:
    using Fn = std::function<void(GameObject* target, const nlohmann::json& arg)>;
    // Adds or replaces an action.
    static void Register(std::string name, Fn fn);
    static bool Exists(std::string_view name);
    // Runs a call; an unknown action or a target that is gone is logged.
    static void Invoke(const PersistentCall& call, const nlohmann::json& eventValue);
};

}  // namespace engine::ui

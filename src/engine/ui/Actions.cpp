/*
 * Keeps a table from action names to functions and runs the entry a listener names. Invoke looks
 * the name up on every call, so an action may be registered or replaced after the listener was
 * made. Failures end as error lines instead of reaching the event's sender.
 */
#include "engine/ui/Actions.h"

#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// Built on first use with the built-in actions already in it, so a later Register of the same name
// replaces them. std::less<> lets Exists search by string_view without making a string.
std::map<std::string, Actions::Fn, std::less<>>& Table() {
    static std::map<std::string, Actions::Fn, std::less<>> table = [] {
        std::map<std::string, Actions::Fn, std::less<>> t;
        t["SetActive"] = [](GameObject* target, const nlohmann::json& arg) {
            if (!arg.is_boolean()) {
                LogError("Action SetActive on '" + target->Path() + "' expects true or false, not " +
                         arg.dump());
                return;
            }
            target->SetActive(arg.get<bool>());
        };
        t["SetText"] = [](GameObject* target, const nlohmann::json& arg) {
            // Null clears the text, and other values are written as JSON: 5 becomes "5".
            std::string text = arg.is_string() ? arg.get<std::string>()
                               : arg.is_null() ? std::string()
                                               : arg.dump();
            // The input field is tried first, so an object with both components gets its text
            // through the field.
            if (auto* field = target->GetComponent<InputField>())
                field->SetText(text);
            else if (auto* label = target->GetComponent<Text>())
                label->SetText(text);
            else
                LogError("Action SetText: '" + target->Path() + "' has no label or input field");
        };
        return t;
    }();
    return table;
}

}  // namespace

void Actions::Register(std::string name, Fn fn) {
    Table()[std::move(name)] = std::move(fn);
}

bool Actions::Exists(std::string_view name) {
    return Table().count(name) > 0;
}

void Actions::Invoke(const PersistentCall& call, const nlohmann::json& eventValue) {
    auto it = Table().find(call.action);
    if (it == Table().end()) {
        LogError("Listener of '" + call.where + "' calls the unknown action '" + call.action + "'");
        return;
    }
    GameObject* target = call.target.Get();
    // Checked before the call because the built-in actions use the target without a null test.
    if (!target) {
        LogError("Listener of '" + call.where + "' (action " + call.action + "): its target is gone");
        return;
    }
    try {
        it->second(target, call.dynamic ? eventValue : call.arg);
    } catch (const std::exception& e) {
        LogError("Unhandled exception in action " + call.action + " of '" + call.where + "': " + e.what());
    }
}

}  // namespace engine::ui

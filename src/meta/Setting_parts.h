#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.h"

namespace engine::ui {
class Text;
}

// Small lookups the settings window and its blocks share: a label, a button or a part at a
// path below an object, each null when the object or the path is missing (the checked
// lookup has logged the missing segment then).
namespace qm::Setting_parts {

// The object at `path` below `under`; null (with a log line) when missing.
engine::GameObject* At(engine::GameObject* under, const std::string& path);
// The label at `path` below `under`.
engine::ui::Text* TextAt(engine::GameObject* under, const std::string& path);
// Writes a label's text; with `font` also the language font (tool::SetLabel).
void SetText(engine::GameObject* under, const std::string& path, std::string text, bool font = false);
// Shows or hides the part at `path`.
void SetActive(engine::GameObject* under, const std::string& path, bool active);
// Adds a click listener to the button at `path`.
void Bind(engine::GameObject* under, const std::string& path, std::function<void()> handler);

}  // namespace qm::Setting_parts

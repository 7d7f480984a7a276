/*
 * Finds parts of a window by path and writes to them, treating a missing part as nothing to do.
 * The helpers all go through At, which accepts a null parent, so callers can pass on the result of
 * an earlier lookup unchecked. An object without the wanted component is skipped in the same way.
 */
#include "meta/Setting_parts.h"

#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace qm::Setting_parts {

engine::GameObject* At(engine::GameObject* under, const std::string& path) {
    return under ? engine::Get(*under, path) : nullptr;
}

engine::ui::Text* TextAt(engine::GameObject* under, const std::string& path) {
    engine::GameObject* o = At(under, path);
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

void SetText(engine::GameObject* under, const std::string& path, std::string text, bool font) {
    engine::ui::Text* label = TextAt(under, path);
    if (!label) return;
    if (font)
        tool::SetLabel(*label, std::move(text));
    else
        label->SetText(std::move(text));
}

void SetActive(engine::GameObject* under, const std::string& path, bool active) {
    if (engine::GameObject* o = At(under, path)) o->SetActive(active);
}

// Adds a listener and removes none, so a caller should bind a button once, as trLanguage does.
void Bind(engine::GameObject* under, const std::string& path, std::function<void()> handler) {
    engine::GameObject* o = At(under, path);
    auto* button = o ? o->GetComponent<engine::ui::Button>() : nullptr;
    if (button) button->onClick().AddListener(std::move(handler));
}

}  // namespace qm::Setting_parts

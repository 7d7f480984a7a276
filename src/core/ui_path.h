#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/tool.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Small drawing helpers the interface windows share: a child found by its path with the checked
// lookup (a missing panel shows in the log), a label set in the language font, an object shown
// or hidden, a button wired, an image's sprite or tint set.
namespace qm::ui_path {

// The child at `path` below `base`; null (logged) when missing, null silently without a base.
inline engine::GameObject* At(engine::GameObject* base, std::string_view path) {
    return base ? engine::Get(*base, path) : nullptr;
}

// The text of the child's label in the language font; nothing when the child or label is missing.
inline void SetText(engine::GameObject* base, std::string_view path, std::string text) {
    engine::GameObject* o = At(base, path);
    if (auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr) tool::SetLabel(*t, std::move(text));
}

// Activates or deactivates the child.
inline void SetShown(engine::GameObject* base, std::string_view path, bool shown) {
    if (engine::GameObject* o = At(base, path)) o->SetActive(shown);
}

// The text with every "from" replaced by "to".
inline std::string Replace(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Adds a click listener to the child's button; nothing when the child or button is missing.
inline void Wire(engine::GameObject* base, std::string_view path, std::function<void()> action) {
    engine::GameObject* o = At(base, path);
    if (auto* b = o ? o->GetComponent<engine::ui::Button>() : nullptr)
        b->onClick().AddListener(std::move(action));
}

// The child's image, or null.
inline engine::ui::Image* ImageAt(engine::GameObject* base, std::string_view path) {
    engine::GameObject* o = At(base, path);
    return o ? o->GetComponent<engine::ui::Image>() : nullptr;
}

// Sets the child's image to the sprite of that asset path.
inline void SetSprite(engine::GameObject* base, std::string_view path, const std::string& sprite) {
    if (auto* image = ImageAt(base, path)) image->SetSprite(std::string_view(sprite));
}

// Tints the child's image.
inline void SetImageColor(engine::GameObject* base, std::string_view path, engine::Color color) {
    if (auto* image = ImageAt(base, path)) image->SetColor(color);
}

}  // namespace qm::ui_path

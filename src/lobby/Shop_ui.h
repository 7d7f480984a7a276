#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/tool.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Drawing helpers the shop and inventory windows share, next to the stage map's
// (ui_path): optional children found silently, buttons wired, sprites and tints set.
namespace qm::Shop_ui {

// The child at `path` below `base`, or null without a log line (for children a card may lack).
inline engine::GameObject* Opt(engine::GameObject* base, std::string_view path) {
    return base ? engine::Find(*base, path) : nullptr;
}

template <class T>
T* Widget(engine::GameObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
}

// Adds a click listener to the object's button; nothing without the object or its button.
inline void OnClick(engine::GameObject* o, std::function<void()> action) {
    if (auto* b = Widget<engine::ui::Button>(o)) b->onClick().AddListener(std::move(action));
}

// The object's image gets the sprite; nothing without the object or its image.
inline void SetSprite(engine::GameObject* o, const std::string& sprite) {
    if (auto* image = Widget<engine::ui::Image>(o)) image->SetSprite(std::string_view(sprite));
}

inline void SetColor(engine::GameObject* o, engine::Color color) {
    if (auto* image = Widget<engine::ui::Image>(o)) image->SetColor(color);
}

// The object's label gets the text in the language font.
inline void SetLabel(engine::GameObject* o, std::string text) {
    if (auto* t = Widget<engine::ui::Text>(o)) tool::SetLabel(*t, std::move(text));
}

inline void SetActive(engine::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

// The number after the first "_" of a reward code, up to a further "_" ("gem_500" gives 500,
// "resource_100_3" gives 100); 0 without a "_" or a number there.
inline int NumberAfterFirstUnderscore(std::string_view code) {
    const size_t at = code.find('_');
    if (at == std::string_view::npos) return 0;
    const size_t end = code.find('_', at + 1);
    return tool::ToInt(std::string(code.substr(at + 1, end == std::string_view::npos ? end : end - at - 1)));
}

}  // namespace qm::Shop_ui

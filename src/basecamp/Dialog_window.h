#pragma once

#include <string_view>

#include "core/tool.h"
#include "core/v.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

// The steps the base camp's dialogs share around their own panels: the window found and its
// buttons wired on first use, and the show, hide and shown test. Each dialog keeps its record
// of panels and its own `tr`, `Show`, `Hide` and `isShow`; these only do the common part.
namespace qm::Dialog_window {

// Binds the record `p` (a struct whose `tr` is the window) unless its window is still there:
// finds the window at `path` below the interface root, lets `bind(p, window)` find the panels
// and wire the buttons, and hides the window. Found again after a scene rebuild replaced it;
// `p` stays empty while the layout lacks the window.
template <class Panels, class Bind>
Panels& Bind_once(Panels& p, std::string_view path, Bind&& bind) {
    if (p.tr) return p;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* window = root ? engine::Get(*root, path) : nullptr;
    if (!window) return p;
    p.tr = window;
    bind(p, window);
    window->SetActive(false);
    return p;
}

// When the dialog is drawn: after it shows (a detail dialog lays out its texts in place) or
// before (a picker shows its rows already filled).
enum class Draw { AfterShow, BeforeShow };

// Shows `window` for what `select` records, drawing it with `draw`; nothing when the layout
// lacks the window.
template <class Select>
void Open(engine::GameObject* window, Select&& select, void (*draw)(), Draw when = Draw::AfterShow) {
    if (!window) return;
    select();
    if (when == Draw::BeforeShow) draw();
    tool::ShowLayout(*window);
    if (when == Draw::AfterShow) draw();
}

// Hides the window, when there is one.
inline void Close(engine::GameObject* window) {
    if (window) tool::HideLayout(*window);
}

// Whether the window is there and shown.
inline bool Shown(engine::GameObject* window) {
    return window && window->activeSelf();
}

}  // namespace qm::Dialog_window

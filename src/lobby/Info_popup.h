#pragma once

#include <functional>
#include <string_view>

#include "core/tool.h"
#include "core/v.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "lobby/Shop_ui.h"

// How the lobby's windows bind their panels: the small popups (box info, material info, the
// shop's buy dialog) bind once below a root with both close buttons wired and stay hidden until
// shown on top of their siblings; the inventory and the shop bind anew whenever a scene rebuild
// replaced their window.
namespace qm::Info_popup {

// Binds `panel` to the child `path` of the root `root()` gives, unless it is bound: wires
// "layout/btns/btn_close" and "btn_close" to `close`, lets `wire` add the popup's own buttons, and hides the
// panel. Returns the panel, null when the layout lacks it.
inline engine::GameObject* Bind(engine::Ref<engine::GameObject>& panel, engine::GameObject* (*root)(),
                                std::string_view path, const std::function<void()>& close,
                                const std::function<void(engine::GameObject&)>& wire = {}) {
    if (panel) return panel.Get();
    engine::GameObject* base = root();
    panel = base ? engine::Get(*base, path) : nullptr;
    if (!panel) return nullptr;
    Shop_ui::OnClick(engine::Get(*panel, "layout/btns/btn_close"), close);
    Shop_ui::OnClick(engine::Get(*panel, "btn_close"), close);
    if (wire) wire(*panel);
    tool::HideLayout(*panel);
    return panel.Get();
}

// Puts the popup above its siblings and shows it.
inline void Raise(engine::GameObject& popup) {
    popup.SetAsLastSibling();
    tool::ShowLayout(popup);
}

// Starts a window's record afresh when it is not bound or its window is gone, and finds the
// window at `path` below the interface root. Returns the window to set up now; null when the
// record is bound already or the layout lacks the window (then `panel.tr` tells which).
template <class Panel>
engine::GameObject* Rebind(Panel& panel, std::string_view path) {
    if (panel.bound && panel.tr) return nullptr;
    panel = Panel{};
    panel.bound = true;
    engine::GameObject* root = v::trUI_new();
    panel.tr = root ? engine::Get(*root, path) : nullptr;
    return panel.tr.Get();
}

}  // namespace qm::Info_popup

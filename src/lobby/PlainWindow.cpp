/*
 * Moves one panel in and out of view: Show and Hide both go through tr(), which caches the panel,
 * and they set the flags even when no panel is found.
 */
#include "lobby/PlainWindow.h"

#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"

namespace qm {

engine::GameObject* PlainWindow::tr() {
    if (!panel_) {
        engine::GameObject* root = v::trUI_new();
        panel_ = root ? engine::Get(*root, path_) : nullptr;
        if (panel_) tool::HideLayout(*panel_);
    }
    return panel_.Get();
}

void PlainWindow::Show() {
    if (engine::GameObject* p = tr()) tool::ShowLayout(*p);
    isShow = true;
    isNew = false;
}

void PlainWindow::Hide() {
    if (engine::GameObject* p = tr()) tool::HideLayout(*p);
    isShow = false;
}

}  // namespace qm

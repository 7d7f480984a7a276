#include "core/Splash.h"

#include "core/states.h"
#include "core/tool.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "meta/Setting.h"

namespace qm {

void Splash::Awake() {
    tool::ShowLayout(gameObject());
    // The chain runs up to its first wait inside Pre, before the panels below are hidden.
    states::Pre();
    Setting::SetUI_resolution();
    for (const char* path : {"canvas/ui_new/waiting", "canvas/ui_new/dialog/dialog_system",
                             "canvas/ui_new/window/dialog_tutorial"})
        if (engine::GameObject* panel = engine::FindPath(path)) tool::HideLayout(*panel);
}

void reset::Start() {
    StartRoutine([]() -> engine::Task<void> {
        co_await engine::wait_game(0.5);
        LoadScene();
    }());
}

void reset::LoadScene() {
    // The game has one scene ("Scene"); reloading builds it anew from the layout.
    if (engine::Runtime* runtime = engine::Runtime::Current()) runtime->ReloadScene();
}

}  // namespace qm

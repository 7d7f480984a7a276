#include "game/Splash.h"

#include "core/tool.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/states_startup.h"
#include "meta/Setting.h"

namespace qm {

void Splash::Awake() {
    tool::ShowLayout(gameObject());
    // Hidden before the chain starts: the chain runs up to its first wait inside Pre, and a
    // message it shows there (a broken build-flag file) must stay on screen.
    for (const char* path : {"canvas/ui_new/waiting", "canvas/ui_new/dialog/dialog_system",
                             "canvas/ui_new/window/dialog_tutorial"})
        if (engine::GameObject* panel = engine::FindPath(path)) tool::HideLayout(*panel);
    states::Pre();
    Setting::SetUI_resolution();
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

#include "meta/Setting_ui.h"

#include "engine/Scene.h"
#include "meta/Setting.h"

namespace qm {

void Setting_ui::Pre() {
    engine::GameObject& panel = gameObject();
    trVersion = engine::Get(panel, "layout/scrollview/version");
    trQuit = engine::Get(panel, "layout/btns/btn_quit");
    engine::GameObject* content = Setting::trContent();
    trSystem = content ? engine::Get(*content, "system") : nullptr;
    if (!trSystem) return;
    trBtnBgm = engine::Get(*trSystem, "sound/btn_bgm");
    trBtnSfx = engine::Get(*trSystem, "sound/btn_sfx");
    trBtnSleep = engine::Get(*trSystem, "ui/btn_sleep");
    trBtnAdStamp = engine::Get(*trSystem, "ui/btn_adStamp");
}

}  // namespace qm

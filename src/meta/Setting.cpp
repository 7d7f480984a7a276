#include "meta/Setting.h"

#include <algorithm>

#include "core/SafeAreaHandler.h"
#include "core/configs.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/device/ScreenSleep.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "meta/Setting_language.h"
#include "meta/Setting_ui.h"
#include "playerdata/userData_sys.h"

namespace qm::Setting {
namespace {

engine::Ref<engine::GameObject> panel;
engine::Ref<engine::GameObject> content;
engine::Ref<Setting_ui> drawing;

// Runs on the first use, and again once a scene rebuild has replaced the panel. The interface
// root gets a fresh safe-area component, which fits the battle camera to the safe area.
void SetUp() {
    if (panel) return;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* p = root ? engine::Get(*root, "window/dialog_setting") : nullptr;
    if (!p) return;
    panel = p;
    content = engine::Get(*p, "layout/scrollview/viewport/content");
    Setting_ui* existing = p->GetComponent<Setting_ui>();
    drawing = existing ? existing : &p->AddComponent<Setting_ui>();
    if (SafeAreaHandler* old = root->GetComponent<SafeAreaHandler>()) engine::Destroy(*old);
    root->AddComponent<SafeAreaHandler>().Init();
}

}  // namespace

engine::GameObject* tr() {
    SetUp();
    return panel.Get();
}

engine::GameObject* trContent() {
    SetUp();
    return content.Get();
}

Setting_ui* ui() {
    SetUp();
    return drawing.Get();
}

void Pre() {
    engine::ScreenSleep::SetTimeout(userData_sys::isNeverSleep() ? engine::ScreenSleep::kNeverSleep
                                                                 : engine::ScreenSleep::kSystemSetting);
    if (Setting_ui* u = ui()) u->Pre();
    if (engine::GameObject* p = tr()) tool::HideLayout(*p);
    Setting_language::Set_languageSelectors();
    if (engine::GameObject* root = v::trUI())
        if (engine::GameObject* server = engine::Get(*root, "server"))
            server->SetActive(!config_system::isLive());
}

bool isShow() {
    engine::GameObject* p = tr();
    return p && p->activeSelf();
}

float Match(int width, int height) {
    const float r = static_cast<float>(height) / static_cast<float>(width);
    return std::min(1.0f, r * -0.33333334f + 1.7f);
}

void SetUI_resolution() {
    engine::GameObject* canvas = v::trCanvas();
    auto* scaler = canvas ? canvas->GetComponent<engine::ui::CanvasScaler>() : nullptr;
    if (!scaler) {
        tool::show_error("Setting: the canvas \"canvas\" has no canvas scaler");
        return;
    }
    scaler->SetMatchWidthOrHeight(Match(engine::render::Screen::width(), engine::render::Screen::height()));
}

}  // namespace qm::Setting

#include "meta/Postbox.h"

#include "accounts/zavod_post.h"
#include "core/Sound.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

namespace qm::Postbox {
namespace {

engine::Ref<engine::GameObject> window;
engine::Ref<engine::GameObject> layout;
engine::Ref<engine::GameObject> content;
engine::Ref<engine::GameObject> rowTemplate;

void Bind(engine::GameObject& from, const char* path) {
    if (engine::GameObject* o = engine::Get(from, path))
        if (auto* button = o->GetComponent<engine::ui::Button>()) button->onClick().AddListener(Press_close);
}

// Runs on the first use, and again once a scene rebuild has replaced the window. The row
// template waits under the interface root, inactive; every row is a copy of it.
void SetUp() {
    if (window) return;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* w = root ? engine::Get(*root, "window/dialog_post") : nullptr;
    if (!w) return;
    window = w;
    rewards.clear();
    layout = engine::Get(*w, "layout");
    if (layout) content = engine::Get(*layout, "scrollview/viewport/content");
    if (content)
        if (engine::GameObject* item = engine::Get(*content, "item")) {
            item->SetParent(*root, false);
            item->SetActive(false);
            rowTemplate = item;
        }
    Bind(*w, "btn_close");
    if (layout) Bind(*layout, "btns/btn_close");
}

}  // namespace

engine::GameObject* tr() {
    SetUp();
    return window.Get();
}

engine::GameObject* trLayout() {
    SetUp();
    return layout.Get();
}

engine::GameObject* trContent() {
    SetUp();
    return content.Get();
}

engine::Task<void> Check_new() {
    SetUp();
    int count = co_await zavod_post::get_itemCount();
    isNew = count > 0;
    // Looked up after the wait: the scene may have been rebuilt meanwhile.
    if (engine::GameObject* root = v::trUI_new())
        if (engine::GameObject* badge = engine::Get(*root, "window/hud/top/btn_post/new"))
            badge->SetActive(isNew);
}

void Hide() {
    if (engine::GameObject* w = tr()) tool::HideLayout(*w);
    isShow = false;
    Check_new();
}

void Press_close() {
    Sound::Playsfx("click");
    Hide();
}

}  // namespace qm::Postbox

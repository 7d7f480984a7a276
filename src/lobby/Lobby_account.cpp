#include "lobby/Lobby_account.h"

#include "accounts/zavod.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"

namespace qm::Lobby_account {
namespace {

engine::Ref<engine::ui::Text> nickname;
engine::Ref<engine::ui::Text> level;
engine::Ref<engine::ui::Image> bar;

template <class T>
T* ComponentAt(const engine::GameObject* from, const char* path) {
    engine::GameObject* o = from ? engine::Get(*from, path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

void SetUp() {
    if (nickname && level && bar) return;
    engine::GameObject* canvas = v::trCanvas();
    nickname = ComponentAt<engine::ui::Text>(canvas, "ui_new/window/hud/top/btn_account/t_nickname");
    level = ComponentAt<engine::ui::Text>(canvas, "ui_new/window/hud/top/btn_account/t_level");
    bar = ComponentAt<engine::ui::Image>(v::trUI_new(), "window/hud/top/exp/bar");
}

}  // namespace

engine::ui::Text* t_nickname() {
    SetUp();
    return nickname.Get();
}

engine::ui::Text* t_level() {
    SetUp();
    return level.Get();
}

engine::ui::Image* exp_bar() {
    SetUp();
    return bar.Get();
}

int exp_max() {
    return userData::level_id() * 10 + 10;
}

void SetUI() {
    SetUp();
    if (nickname) nickname->SetText(zavod::nickname());
    if (level) level->SetText("Lv." + tool::StrN(userData::level_id() + 1));
    if (bar) bar->SetFillAmount(static_cast<float>(userData::exp()) / static_cast<float>(exp_max()));
}

}  // namespace qm::Lobby_account

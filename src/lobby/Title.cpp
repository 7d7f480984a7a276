#include "lobby/Title.h"

#include "backend/zavod.h"
#include "core/Black.h"
#include "core/Timespeed.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/Hooks.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_shop.h"
#include "lobby/Lobby_shop_item.h"
#include "meta/Quest.h"
#include "playerdata/Sound.h"
#include "playerdata/userData.h"
#include "sheets/json.h"

namespace qm::Title {
namespace {

engine::Ref<engine::GameObject> panel;
engine::Ref<engine::ui::Text> t_ver;
engine::Ref<engine::ui::Text> t_noty;
const engine::StartValues startValues{panel, t_ver, t_noty};

template <class T>
T* ComponentAt(engine::GameObject& from, const char* path) {
    engine::GameObject* o = engine::Get(from, path);
    return o ? o->GetComponent<T>() : nullptr;
}

// Runs on the first Show, and again once a scene rebuild has replaced the panel.
void SetUp() {
    if (isInitialized && panel) return;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* p = root ? engine::Get(*root, "title") : nullptr;
    if (!p) return;
    panel = p;
    t_ver = ComponentAt<engine::ui::Text>(*p, "layout/t_ver");
    t_noty = ComponentAt<engine::ui::Text>(*p, "layout/t_noty");
    if (auto* start = ComponentAt<engine::ui::Button>(*p, "layout/btns/btn_start"))
        start->onClick().AddListener(Press_start);
    isInitialized = true;
}

}  // namespace

engine::GameObject* tr() {
    return panel.Get();
}

void Show() {
    SetUp();
    SetUI();
    if (panel) tool::ShowLayout(*panel);
    isShow = true;
}

void SetUI() {
    if (!panel) return;
    if (t_ver) tool::SetLabel(*t_ver, json::strUI(3000) + ". " + v::strAppVersion() + ". by Pellowyn");
    if (t_noty) tool::SetLabel(*t_noty, json::strUI(110));
    if (auto* logo = ComponentAt<engine::ui::Image>(*panel, "layout/img_title"))
        logo->SetSprite(std::string_view(LogoSprite(userData::language())));
}

void Press_start() {
    tool::tshow("111");
    if (!zavod::isLogined()) return;
    Black::Show();
    Sound::Playsfx("click");
    if (userData::isBgm())
        Sound::PlayBgm("lobby");
    else
        Sound::Stop();
    Hide();
    // After an ordinary start-up the lobby already runs underneath (the per-run controller
    // started it); only a language change's title restarts it.
    if (isRestart) Lobby::Begin_restart();
}

void Hide() {
    isShow = false;
    if (panel) tool::HideLayout(*panel);
}

void Show_restart() {
    // Every window and dialog goes, the lobby background comes back; the per-run controller
    // already exists and stays the only one.
    lobby_hooks::prepareScene();
    SetUp();
    SetUI();
    if (panel) tool::ShowLayout(*panel);
    Quest::Reset();  // the quest rows are built again in the new language
    // The shop cards on screen redraw their texts in the new language; the others redraw
    // when their tab shows again.
    for (const std::string& tap : Lobby_shop::tapNames)
        if (engine::GameObject* content = Lobby_shop::trContents(tap))
            for (Lobby_shop_item* card : content->GetComponentsInChildren<Lobby_shop_item>(false))
                if (card->gameObject().activeInHierarchy()) card->SetUI();
    isShow = true;
    states::isPlay = false;
    states::isPause = false;
    states::isIngamePlay = false;
    isRestart = true;
    Timespeed::Set_1x();
}

std::string LogoSprite(std::string_view language) {
    for (std::string_view own : {"jp", "tw", "cn", "kr"})
        if (language == own) return "ui/logo_" + std::string(language);
    return "ui/logo_en";
}

}  // namespace qm::Title

/*
 * Runs the settings window and puts its choices into effect. The accessors find and wire the panel
 * on demand; Pre applies the stored settings at the start, and Show and Hide open and close the
 * panel and change the speed of a running battle. A typical switch handler flips the stored flag,
 * hands the new value to the drawing component, applies it to the device or the battle screen
 * where needed, and then saves. Sound, language, screen and account details are left to their own
 * Setting_ modules.
 */
#include "meta/Setting.h"

#include <algorithm>
#include <utility>

#include "accounts/zavod_contact.h"
#include "core/Dialog_notice.h"
#include "core/SafeAreaHandler.h"
#include "core/Timespeed.h"
#include "core/cheat_flags.h"
#include "core/configs.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/device/ScreenSleep.h"
#include "engine/device/UrlOpener.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "meta/Dialog_input.h"
#include "meta/EmailSender.h"
#include "meta/Hooks.h"
#include "meta/Setting_account.h"
#include "meta/Setting_hotkey.h"
#include "meta/Setting_language.h"
#include "meta/Setting_parts.h"
#include "meta/Setting_screen.h"
#include "meta/Setting_sound.h"
#include "meta/Setting_ui.h"
#include "meta/Setting_v.h"
#include "playerdata/Sound.h"
#include "playerdata/userData.h"
#include "playerdata/userData_sys.h"
#include "sheets/json.h"

namespace qm::Setting {
namespace {

engine::Ref<engine::GameObject> panel;
engine::Ref<engine::GameObject> content;
engine::Ref<Setting_ui> drawing;
const engine::StartValues startValues{panel, content, drawing};

void Bind(engine::GameObject* under, const char* path, void (*handler)()) {
    Setting_parts::Bind(under, path, handler);
}

// Runs on the first use, and again once a scene rebuild has replaced the panel. The interface
// root gets a fresh safe-area component, which fits the battle camera to the safe area.
void SetUp() {
    if (panel) return;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* p = root ? engine::Get(*root, "window/dialog_setting") : nullptr;
    // Leaves panel empty when the layout has no such window, so the search is repeated on the next
    // call.
    if (!p) return;
    panel = p;
    content = engine::Get(*p, "layout/scrollview/viewport/content");
    engine::GameObject* c = content.Get();
    Bind(p, "btn_close", Press_close);
    Bind(p, "layout/btns/btn_close", Press_close);
    Bind(c, "system/sound/btn_bgm", Press_bgm);
    Bind(c, "system/sound/btn_sfx", Press_sfx);
    Bind(c, "system/ui/btn_sleep", Press_sleep);
    Bind(c, "system/ui/btn_adStamp", Press_adStamp);
    Bind(c, "system/ingame_btns/btn_focus", Press_focus);
    Bind(c, "system/ingame_btns/btn_grid", Press_grid);
    Bind(c, "system/ingame_btns/btn_minimap", Press_minimap);
    Bind(c, "system/ingame_btns/btn_progressBar", Press_progressBar);
    Bind(c, "system/ingame_btns/btn_damageNum", Press_damageNum);
    Bind(c, "faq/btn_faq", Press_sendEmail);
    Bind(c, "faq/btn_support", Press_support);
    Bind(c, "faq/btn_coupon", Press_coupon);
    Bind(c, "screen/btns/btn_fullScreen", Press_fullScreen);
    Bind(c, "screen/btns/btn_windowed", Press_windowed);
    Bind(c, "screen/vsync/btn_sync", Press_vSync);
    Bind(p, "layout/btns/btn_quit", Press_quit);
    // A drawing component already on the panel is reused, so that two of them never draw the same
    // parts.
    Setting_ui* existing = p->GetComponent<Setting_ui>();
    drawing = existing ? existing : &p->AddComponent<Setting_ui>();
    if (SafeAreaHandler* old = root->GetComponent<SafeAreaHandler>()) engine::Destroy(*old);
    root->AddComponent<SafeAreaHandler>().Init();
}

void Click() {
    Sound::Playsfx("click");
}

// Reads the stored flag, so a caller that changes it must do so first. Pre and Press_sleep share
// this function, which keeps the start of the game and the switch in agreement.
void ApplySleep() {
    engine::ScreenSleep::SetTimeout(userData_sys::isNeverSleep() ? engine::ScreenSleep::kNeverSleep
                                                                 : engine::ScreenSleep::kSystemSetting);
}

// During a battle the battle screen's element follows its switch at once.
void ApplyToBattleScreen(const char* path, bool on) {
    if (!states::isIngamePlay) return;
    Setting_parts::SetActive(v::trHud_ingame(), path, on);
}

}  // namespace

// This accessor, trContent and ui all run SetUp, so even a plain question such as isShow can be
// the call that finds, wires and prepares the panel.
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
    ApplySleep();
    if (Setting_ui* u = ui()) u->Pre();
    if (engine::GameObject* p = tr()) tool::HideLayout(*p);
    Setting_language::Set_languageSelectors();
    if (engine::GameObject* root = v::trUI())
        if (engine::GameObject* server = engine::Get(*root, "server"))
            server->SetActive(!config_system::isLive());
    // The screen section reads the resolution preset of the screen record.
    Setting_v::Pre();
    Setting_screen::Pre();
    Setting_hotkey::Pre();
}

void Show() {
    engine::GameObject* p = tr();
    if (!p) return;
    // Comes after the check for the panel: without a window there would be no closing, and nothing
    // here would bring the battle back to its former speed.
    if (states::isIngamePlay) Timespeed::Set_slow();
    tool::ShowLayout(*p);
    // It opens over whichever window is up: draw above it.
    p->SetAsLastSibling();
    // Not awaited, because a signed-in account has to wait for its join date; the rest of the
    // window is drawn at once.
    Setting_account::RefreshUI().Detach();
    if (Setting_ui* u = ui()) u->Refresh();
    Setting_language::SetUI();
    Setting_screen::SetUI();
}

void Hide() {
    cheat_flags::cheatPass.clear();
    if (engine::GameObject* p = tr()) tool::HideLayout(*p);
    // There is no test whether the window was open, so during a battle any call of Hide restores
    // the speed.
    if (states::isIngamePlay) Timespeed::Set_restore();
}

bool isShow() {
    engine::GameObject* p = tr();
    return p && p->activeSelf();
}

float Match(int width, int height) {
    // r is the height over the width, and the result drops below 1 only when r exceeds 2.1. A 1080
    // × 1920 screen has r = 1.78, which gives 1.11 and is capped to 1; 1080 × 2400 has r = 2.22
    // and gives about 0.96. The width must not be 0, since the quotient would not be finite.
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

void Press_close() {
    Click();
    if (states::isIngamePlay) Timespeed::Set_restore();
    cheat_flags::cheatPass.clear();
    Hide();
}

void Press_quit() {
    Click();
    // The return keeps the two ways apart: during a battle the button never reaches the quit
    // question.
    if (states::isIngamePlay) {
        meta_hooks::giveUp();
        return;
    }
    Dialog_notice::Show_back(json::strUI(4), json::strUI(5), Process_quit, json::strUI(4), json::strUI(66));
}

void Process_quit() {
    states::Quit();
}

void Press_bgm() {
    Setting_sound::Toggle_bgm();
}

void Press_sfx() {
    Setting_sound::Toggle_sfx();
}

void Press_sleep() {
    // Flipped first, because ApplySleep reads the flag back. This flag lives in userData_sys,
    // unlike those of the switches below, and so has a save of its own, which runs on without
    // being awaited.
    userData_sys::isNeverSleep(!userData_sys::isNeverSleep());
    if (Setting_ui* u = ui()) u->SetUI_sleep();
    ApplySleep();
    userData_sys::Save().Detach();
}

void Press_adStamp() {
    userData::isShow_adStamp(!userData::isShow_adStamp());
    if (Setting_ui* u = ui()) u->SetUI_adStamp(userData::isShow_adStamp());
    userData::Save_system();
}

void Press_focus() {
    // The state of the focus button is stored as isHomeBtn. If it is on and pressed during a
    // battle, the flag becomes false, the switch is redrawn as off and "bottom/btn_focus_base"
    // disappears; outside a battle the ApplyToBattleScreen call does nothing.
    userData::isHomeBtn(!userData::isHomeBtn());
    if (Setting_ui* u = ui()) u->SetUI_homeBtn(userData::isHomeBtn());
    ApplyToBattleScreen("bottom/btn_focus_base", userData::isHomeBtn());
    userData::Save_system();
}

void Press_grid() {
    userData::isGridBtn(!userData::isGridBtn());
    if (Setting_ui* u = ui()) u->SetUI_gridBtn(userData::isGridBtn());
    ApplyToBattleScreen("bottom/btn_grid", userData::isGridBtn());
    userData::Save_system();
}

void Press_minimap() {
    userData::isMinimap(!userData::isMinimap());
    if (Setting_ui* u = ui()) u->SetUI_minimap(userData::isMinimap());
    // Works on the live battle screen only; the stored flag carries the choice otherwise.
    ApplyToBattleScreen("top/leftTop/minimap", userData::isMinimap());
    userData::Save_system();
}

void Press_progressBar() {
    // This switch and the damage-number one only store, redraw and save; neither turns an element
    // of the battle screen on or off here.
    userData::is_progressBar(!userData::is_progressBar());
    if (Setting_ui* u = ui()) u->SetUI_progressBar(userData::is_progressBar());
    userData::Save_system();
}

void Press_damageNum() {
    userData::is_damageNum(!userData::is_damageNum());
    if (Setting_ui* u = ui()) u->SetUI_damageNum(userData::is_damageNum());
    userData::Save_system();
}

void Press_vSync() {
    Click();
    // The new value is the opposite of what Setting_screen reports, and it is stored before
    // Apply_vSync, which takes no argument. The message below asks Setting_screen again, so it
    // names the state after the change.
    userData::isVsync(!Setting_screen::isVsync());
    Setting_parts::SetText(trContent(), "screen/vsync/btn_sync/t", json::strUI(195), true);
    Setting_screen::Apply_vSync();
    Setting_screen::SetUI_vSync();
    tool::tshow(std::string("V-Sync : ") + (Setting_screen::isVsync() ? "True" : "False"));
    userData::Save_system();
}

void Press_windowed() {
    Click();
    // Apply_windowMode takes no argument and works from the stored mode, so the choice has to be
    // stored before the call; SetUI then redraws the section for the new mode.
    userData::isFullScreen(false);
    Setting_screen::Apply_windowMode();
    Setting_screen::SetUI();
}

// The full-screen button goes to full screen, as its name says, and is kept like the windowed
// choice.
void Press_fullScreen() {
    Click();
    userData::isFullScreen(true);
    Setting_screen::Apply_windowMode();
    Setting_screen::SetUI();
}

void Press_sendEmail() {
    EmailSender::Send();
}

void Press_support() {
    zavod_contact::Show();
}

void Press_coupon() {
    Dialog_input::Show_coupon(Get_couponReward);
}

void Get_couponReward(std::vector<Dict> rewards) {
    // The list is handed over to the grant, so rewards must not be used after this line; the grant
    // may still be running when this function returns.
    Rewards::Get(std::move(rewards)).Detach();
}

void Press_information() {
    engine::UrlOpener::Open(configs::URL_NOTICE);
}

void OnPlay() {
    // Hides the panel and nothing more: unlike Hide, it leaves the console's unlock entry and the
    // battle speed as they are.
    if (engine::GameObject* p = tr()) tool::HideLayout(*p);
}

void Reset_ingame() {
    meta_hooks::resetAndRestart();
}

}  // namespace qm::Setting

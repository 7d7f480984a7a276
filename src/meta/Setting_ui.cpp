/*
 * Fills the settings panel from the text sheet and the stored settings. Pre looks up the main
 * parts and keeps them in refs; functions that need an empty ref run it again, so a single switch
 * can be drawn before the first full redraw. SetUI writes the labels, then hands each switch to
 * its own function, which ends in SetSwitch. Those functions also serve alone, as when
 * Setting_sound redraws one switch after flipping its flag.
 */
#include "meta/Setting_ui.h"

#include "backend/zavod.h"
#include "core/configs.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/device/Device.h"
#include "engine/ui/Image.h"
#include "meta/Setting.h"
#include "meta/Setting_parts.h"
#include "playerdata/userData.h"
#include "playerdata/userData_sys.h"
#include "sheets/json.h"

namespace qm {

using Setting_parts::SetText;

// The version and quit refs are set before the early return, so they are found even when the
// content or its system block is missing. The four switch refs need the system block, because it
// is dereferenced for their lookup.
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

void Setting_ui::Refresh() {
    SetUI();
}

void Setting_ui::SetUI() {
    // If Pre finds no system block, the ref stays empty: the writes through it are skipped, the
    // other labels are still written, and the next redraw tries again.
    if (!trSystem) Pre();
    engine::GameObject* panel = &gameObject();
    engine::GameObject* system = trSystem.Get();
    engine::GameObject* content = Setting::trContent();
    auto text = [](int id) { return json::strUI(id); };

    // The quit button carries text 396 during a battle and text 4 otherwise.
    SetText(trQuit.Get(), "t", text(states::isIngamePlay ? 396 : 4));
    SetText(system, "ingame_btns/btn_focus/t_title", text(7023));
    SetText(system, "ingame_btns/t_desc_focus", text(7025));
    SetText(system, "ingame_btns/btn_grid/t_title", text(7024));
    SetText(system, "ingame_btns/t_desc_grid", text(7026));
    SetText(system, "ingame_btns/btn_minimap/t_title", text(7056));
    SetText(system, "ingame_btns/t_desc_minimap", text(7057));
    SetText(panel, "layout/top/t_title", text(10), true);
    SetText(trVersion.Get(), "t_title", text(3000), true);
    SetText(trVersion.Get(), "num/t_version", v::strAppVersion(), true);
    SetText(panel, "layout/scrollview/service/t_nickname", text(4515), true);
    SetText(panel, "layout/scrollview/service/t_value", zavod::openId(), true);
    SetText(content, "faq/btn_faq/t_title", text(4517));
    SetText(content, "faq/tap/t", text(68));
    SetText(content, "faq/desc_faq/t", text(4516));
    // These paths start at the content and so spell out "system/"; they lead into the same block
    // that trSystem holds, where the path would begin at "ui/".
    SetText(content, "system/ui/btn_sleep/t_title", text(4603));
    SetText(content, "system/ui/t_desc_sleep", text(4600));
    SetText(content, "system/ui/btn_adStamp/t", text(276));
    SetText(content, "system/ui/t_desc_adStamp", text(275));
    SetText(content, "system/ingame_btns/btn_damageNum/t_title", text(7072));
    SetText(content, "system/ingame_btns/t_desc_damageNum", text(7073));
    SetText(content, "system/ingame_btns/btn_progressBar/t_title", text(7070));
    SetText(content, "system/ingame_btns/t_desc_progressBar", text(7071));
    SetText(content, "faq/btn_support/t_title", text(286));

    // These three read their stored flags themselves. The switches after them take the value as an
    // argument, so it is read here and another caller can pass its own.
    SetUI_bgm();
    SetUI_sfx();
    SetUI_sleep();
    SetUI_adStamp(userData::isShow_adStamp());
    SetUI_homeBtn(userData::isHomeBtn());
    SetUI_gridBtn(userData::isGridBtn());
    SetUI_minimap(userData::isMinimap());
    SetUI_progressBar(userData::is_progressBar());
    SetUI_damageNum(userData::is_damageNum());

    SetUI_coupon();
}

// The comparison is negated, so a version equal to VERSION_COUPON still shows the button and only
// a higher one hides it. The path starts at the panel, so neither trSystem nor Pre is needed here.
void Setting_ui::SetUI_coupon() {
    engine::GameObject* button =
        Setting_parts::At(&gameObject(), "layout/scrollview/viewport/content/faq/btn_coupon");
    if (!button) return;
    // A version that is not a number reads as 0, so the button shows.
    const bool shown = !(tool::ToFloat(engine::Device::AppVersion()) > configs::VERSION_COUPON);
    button->SetActive(shown);
    if (shown) SetText(button, "t_title", json::strUI(67));
}

// A null control is accepted: the lookup of "icon" then gives null and nothing is drawn, which is
// why callers pass their refs on unchecked.
void Setting_ui::SetSwitch(engine::GameObject* control, bool on) {
    engine::GameObject* icon = Setting_parts::At(control, "icon");
    auto* image = icon ? icon->GetComponent<engine::ui::Image>() : nullptr;
    if (image) image->SetSprite(on ? "ui/btn_switch_on" : "ui/btn_switch_off");
}

// The in-game switches have no refs of their own; their controls are looked up by path at each
// redraw, so another one needs a path but no field.
engine::GameObject* Setting_ui::SystemPart(const char* path) {
    if (!trSystem) Pre();
    return Setting_parts::At(trSystem.Get(), path);
}

void Setting_ui::SetUI_bgm() {
    // An empty ref makes Pre repeat all its lookups; if the control is still not found, SetSwitch
    // ignores it.
    if (!trBtnBgm) Pre();
    SetSwitch(trBtnBgm.Get(), userData::isBgm());
}

void Setting_ui::SetUI_sfx() {
    if (!trBtnSfx) Pre();
    SetSwitch(trBtnSfx.Get(), userData::isSfx());
}

void Setting_ui::SetUI_sleep() {
    if (!trBtnSleep) Pre();
    // "On" means the device never sleeps; this flag comes from userData_sys, unlike the other
    // switches' flags.
    SetSwitch(trBtnSleep.Get(), userData_sys::isNeverSleep());
}

// Draws the value it is given and does not read the stored flag, so the caller must pass the
// current one.
void Setting_ui::SetUI_adStamp(bool on) {
    if (!trBtnAdStamp) Pre();
    SetSwitch(trBtnAdStamp.Get(), on);
}

// The control for the home button flag is named "btn_focus" in the layout.
void Setting_ui::SetUI_homeBtn(bool on) {
    SetSwitch(SystemPart("ingame_btns/btn_focus"), on);
}

void Setting_ui::SetUI_gridBtn(bool on) {
    SetSwitch(SystemPart("ingame_btns/btn_grid"), on);
}

void Setting_ui::SetUI_minimap(bool on) {
    SetSwitch(SystemPart("ingame_btns/btn_minimap"), on);
}

void Setting_ui::SetUI_progressBar(bool on) {
    SetSwitch(SystemPart("ingame_btns/btn_progressBar"), on);
}

void Setting_ui::SetUI_damageNum(bool on) {
    SetSwitch(SystemPart("ingame_btns/btn_damageNum"), on);
}

}  // namespace qm

/*
 * Drives one shared panel for plain notices and confirmations. A call that shows something first
 * gets the cached references from Panel and gives up without a panel; confirmations then store
 * their action in onPress_ok. The buttons wired in Panel lead to Press_ok or Press_cancel, and
 * both end in Hide, which clears the action. Because the panel is reused, each show sets the
 * visibility of both descriptions and both buttons again.
 */
#include "core/Dialog_notice.h"

#include "core/Hooks.h"
#include "core/Timespeed.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace qm::Dialog_notice {
namespace {

// Longest text, in UTF-16 units, for the plain label: 300 still fits there, 301 goes to the scroll
// view.
constexpr size_t kPlainMax = 300;

struct Bound {
    engine::Ref<engine::GameObject> tr, obj_desc, obj_btnCancel, obj_btnOk;
    engine::Ref<engine::ui::Text> t_title, t_desc, t_descLong, t_ok, t_cancel;
};

// Gives null both for a missing object and for one without a text component; SetText then skips
// that label, so its absence does not stop the dialog.
engine::ui::Text* TextAt(engine::GameObject& root, const char* path) {
    engine::GameObject* o = engine::Get(root, path);
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

// Binds and wires the panel once; again after a scene reload has replaced it.
Bound& Panel() {
    static Bound b;
    static const engine::StartValues localStartValues{b};
    // A live panel ends the call here; binding it again would add a second listener to each button
    // and run Press_ok twice per click.
    if (b.tr) return b;
    engine::GameObject* ui = v::trUI();
    engine::GameObject* panel = ui ? engine::Get(*ui, "dialog_notice") : nullptr;
    if (!panel) return b;
    b.tr = engine::Ref<engine::GameObject>(panel);
    b.t_title = engine::Ref<engine::ui::Text>(TextAt(*panel, "layout/t_title"));
    b.t_desc = engine::Ref<engine::ui::Text>(TextAt(*panel, "layout/t_desc"));
    b.obj_desc = engine::Ref<engine::GameObject>(engine::Get(*panel, "layout/desc"));
    b.t_descLong = engine::Ref<engine::ui::Text>(TextAt(*panel, "layout/desc/viewport/content/t_desc"));
    b.obj_btnCancel = engine::Ref<engine::GameObject>(engine::Get(*panel, "layout/btns/btn_cancel"));
    b.obj_btnOk = engine::Ref<engine::GameObject>(engine::Get(*panel, "layout/btns/btn_ok"));
    b.t_ok = engine::Ref<engine::ui::Text>(TextAt(*panel, "layout/btns/btn_ok/t"));
    b.t_cancel = engine::Ref<engine::ui::Text>(TextAt(*panel, "layout/btns/btn_cancel/t"));
    if (b.obj_btnCancel) {
        b.obj_btnCancel->SetActive(false);
        if (auto* button = b.obj_btnCancel->GetComponent<engine::ui::Button>())
            button->onClick().AddListener([] { Press_cancel(); });
    }
    if (b.obj_btnOk)
        if (auto* button = b.obj_btnOk->GetComponent<engine::ui::Button>())
            button->onClick().AddListener([] { Press_ok(); });
    return b;
}

void SetText(engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) tool::SetLabel(*label, text);
}

void SetActive(engine::Ref<engine::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

// The battle's waves have started and the settings window, which holds its own slow speed,
// is closed. Before the first placement the battle keeps the speed it had.
bool WavesRunWithoutSettings() {
    return core_hooks::waveRunsUnpaused();
}

void Set_restore() {
    tool::tshow("Dialog notice closed. Restore speed.");
    Timespeed::Set_restore();
}

// A confirmation: the title, the short text, the OK action, then the panel with OK and,
// when asked, cancel.
void ShowConfirmation(Bound& b, const std::string& title, const std::string& desc,
                      std::function<void()> action, bool withCancel) {
    SetText(b.t_title, title);
    // An earlier long notice may have left the scroll view on and the plain label off, so both are
    // set back. A confirmation stays in the plain label whatever its length.
    SetActive(b.obj_desc, false);
    if (b.t_desc) b.t_desc->gameObject().SetActive(true);
    SetText(b.t_desc, desc);
    onPress_ok = std::move(action);
    tool::ShowLayout(*b.tr);
    SetActive(b.obj_btnCancel, withCancel);
    SetActive(b.obj_btnOk, true);
}

}  // namespace

// Counts lead bytes only and does not validate the text. An "a", an "é" and an emoji take 1 + 2 +
// 4 bytes and give 1 + 1 + 2 = 4 units.
size_t Utf16Length(const std::string& utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += c >= 0xF0 ? 2 : 1;        // four-byte sequences are surrogate pairs
    }
    return units;
}

void Show(const std::string& title, const std::string& desc, const std::string& alignment, bool isBtn) {
    Bound& b = Panel();
    if (!b.tr) return;
    SetText(b.t_title, title);
    if (b.t_desc) {
        if (alignment == "left") b.t_desc->SetAlignment(engine::render::TextAnchor::MiddleLeft);
        if (alignment == "center") b.t_desc->SetAlignment(engine::render::TextAnchor::MiddleCenter);
        if (alignment == "right") b.t_desc->SetAlignment(engine::render::TextAnchor::MiddleRight);
    }
    bool scroll = Utf16Length(desc) > kPlainMax;
    SetActive(b.obj_desc, scroll);
    if (b.t_desc) b.t_desc->gameObject().SetActive(!scroll);
    // Both labels get the text although only one is visible, so neither holds an older message.
    SetText(b.t_desc, desc);
    SetText(b.t_descLong, desc);
    tool::ShowLayout(*b.tr);
    SetActive(b.obj_btnCancel, false);
    SetActive(b.obj_btnOk, isBtn);
}

void Show_back(const std::string& title, const std::string& desc, std::function<void()> action,
               const std::string& okLabel, const std::string& cancelLabel) {
    Bound& b = Panel();
    // Without a panel the action is dropped here and is not kept for later.
    if (!b.tr) return;
    if (!okLabel.empty()) SetText(b.t_ok, okLabel);
    if (!cancelLabel.empty()) SetText(b.t_cancel, cancelLabel);
    ShowConfirmation(b, title, desc, std::move(action), true);
}

void Show_back_single(const std::string& title, const std::string& desc, std::function<void()> action) {
    Bound& b = Panel();
    if (!b.tr) return;
    ShowConfirmation(b, title, desc, std::move(action), false);
}

void Show_back_recoverAccount(const std::string& title, const std::string& desc,
                              std::function<void()> action) {
    Show_back_single(title, desc, std::move(action));
}

void Show_quit() {}

void Press_ok() {
    // A copy: the action may open the next confirmation, which replaces onPress_ok.
    if (auto action = onPress_ok) action();
    Hide();
}

void Press_cancel() {
    Hide();
}

void Hide() {
    // Both buttons close through here, so the speed is restored whether the player accepts or
    // refuses, and even when no panel could be bound.
    if (states::isIngamePlay && WavesRunWithoutSettings()) Set_restore();
    // Cleared so that a later plain notice, which sets no action of its own, cannot run this one
    // from its OK button.
    onPress_ok = nullptr;
    Bound& b = Panel();
    if (b.tr) tool::HideLayout(*b.tr);
}

}  // namespace qm::Dialog_notice

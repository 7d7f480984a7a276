/*
 * Lets the player see their nickname and change it a limited number of times. Show resets the
 * panel, Press_change_nickname swaps the name for an Inputbox, and Commit sends the new name to
 * the backend and counts the change only when the session then bears it. The functions reach the
 * panel through Bound, which finds and wires it when needed. While Commit runs, isCommit keeps
 * Press_close from hiding the panel.
 */
#include "accounts/Dialog_nickname.h"

#include "accounts/Hooks.h"
#include "accounts/Inputbox.h"
#include "accounts/zavod_nickname.h"
#include "backend/zavod.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "playerdata/userData.h"
#include "sheets/json.h"

namespace qm::Dialog_nickname {
namespace {

struct Panel {
    engine::Ref<engine::GameObject> tr, trInputbox, trNickname, trBtn_change_nickname, trBtn_submit,
        trWaiting, trBlock;
    engine::Ref<engine::ui::Text> t_nickname, t_desc;
};
Panel panel;
const engine::StartValues startValues{panel};

engine::ui::Text* TextOf(engine::GameObject* o) {
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

void Bind(engine::GameObject& from, const char* path, void (*handler)()) {
    if (engine::GameObject* o = engine::Get(from, path))
        if (auto* button = o->GetComponent<engine::ui::Button>()) button->onClick().AddListener(handler);
}

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}

// Runs on the first use, and again once a scene rebuild has replaced the panel.
Panel& Bound() {
    // A bound panel returns here, so the close and change buttons below get their listeners once
    // per panel object.
    if (panel.tr) return panel;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* w = root ? engine::Get(*root, "window/dialog_nickname") : nullptr;
    if (!w) return panel;
    panel = {};
    panel.tr = w;
    panel.trInputbox = engine::Get(*w, "layout/inputbox");
    panel.trNickname = engine::Get(*w, "layout/inputbox/nickname");
    // Looked up under trNickname, which must therefore be bound first.
    panel.t_nickname = TextOf(panel.trNickname ? engine::Get(*panel.trNickname, "t") : nullptr);
    panel.trBtn_change_nickname = engine::Get(*w, "layout/btns/btn_change_nickname");
    panel.trBtn_submit = engine::Get(*w, "layout/btns/btn_submit");
    panel.trWaiting = engine::Get(*w, "layout/waiting");
    panel.trBlock = engine::Get(*w, "layout/block");
    panel.t_desc = TextOf(engine::Get(*w, "layout/t_desc"));
    // Switched off at binding because Show leaves it alone; after this only Commit turns it on and
    // off.
    SetActive(panel.trWaiting, false);
    Bind(*w, "layout/btns/btn_close", Press_close);
    Bind(*w, "btn_close", Press_close);
    Bind(*w, "layout/btns/btn_change_nickname", Press_change_nickname);
    return panel;
}

void Label(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (label) tool::SetLabel(*label, std::move(text));
}

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the pattern
    // cannot loop. Replacing "##" by "5" in "a##b##" hits at 1, resumes at 2, hits at 3 and ends
    // as "a5b5".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

engine::GameObject* tr() {
    return Bound().tr.Get();
}

engine::GameObject* trInputbox() {
    return Bound().trInputbox.Get();
}

void Show() {
    Panel& p = Bound();
    if (!p.tr) return;
    tool::ShowLayout(*p.tr);
    SetActive(p.trNickname, true);
    SetActive(p.trBtn_submit, false);
    SetActive(p.trBlock, true);
    isCommit = false;
    // Comes last to bring back the change button, which Press_change_nickname hides, if any
    // changes are left.
    SetUI();
}

void Hide() {
    if (engine::GameObject* w = tr()) tool::HideLayout(*w);
}

void Press_close() {
    // A close press during a running Commit is ignored, so the panel stays up until the result is
    // shown.
    if (isCommit) return;
    Hide();
}

void Press_change_nickname() {
    // Checks the limit again behind the button's visibility: with a limit of 3, counts 0 to 2 pass
    // and 3 returns.
    if (userData::count_nicknameChanged() > kChangeLimit - 1) return;
    Panel& p = Bound();
    SetActive(p.trNickname, false);
    SetActive(p.trBtn_change_nickname, false);
    if (p.trInputbox) {
        Inputbox* box = p.trInputbox->GetComponent<Inputbox>();
        // The component is added on the first change and reused later, while Init runs each time.
        if (!box) box = &p.trInputbox->AddComponent<Inputbox>();
        box->Init("nickname");
    }
    SetActive(p.trBlock, false);
}

void SetUI() {
    Panel& p = Bound();
    const int count = userData::count_nicknameChanged();
    Label(p.t_nickname, zavod::nickname());
    SetActive(p.trBtn_change_nickname, count < kChangeLimit);
    std::string desc = json::strUI(7008);
    ReplaceAll(desc, "##", tool::Set_yellow(tool::StrN(kChangeLimit)));
    // Shows the changes left: a limit of 3 with 1 used gives 2.
    desc += "\n" + json::strUI(7009) + " : " + tool::Set_yellow(tool::StrN(kChangeLimit - count));
    Label(p.t_desc, std::move(desc));
}

// The name is taken by value so that it outlives the caller's string while the backend call is
// awaited; it is compared again afterwards.
engine::Task<void> Commit(std::string new_nickname) {
    isCommit = true;
    SetActive(Bound().trWaiting, true);
    // Shows the new name before the backend has answered. If the name is refused, SetUI below
    // writes the session's nickname back.
    Label(Bound().t_nickname, new_nickname);
    engine::Task<void> change = zavod_nickname::ChangeNickname(new_nickname);
    co_await std::move(change);
    // Only a name the backend took uses up one of the changes (the session then bears it).
    const bool renamed = zavod::nickname() == new_nickname;
    // Counted before SetUI, which reads the count for the changes left and for the button's
    // visibility.
    if (renamed) userData::count_nicknameChanged(userData::count_nicknameChanged() + 1);
    accounts_hooks::refreshLobbyAccount();
    SetUI();
    if (renamed) accounts_hooks::nicknameChanged();
    // Bound() is asked again after the wait, since a scene rebuild in the meantime may have
    // replaced the panel.
    SetActive(Bound().trWaiting, false);
    SetActive(Bound().trBlock, true);
    isCommit = false;
}

}  // namespace qm::Dialog_nickname

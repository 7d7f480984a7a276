// The sign-in panel: binding, showing and hiding, the consent tick, the buttons and the guest
// sign-in. The backend sign-ins, the move and the completions are in Dialog_login_zavod.cpp.
#include "accounts/Dialog_login.h"

#include <functional>
#include <stdexcept>
#include <string>

#include "accounts/Dialog_login_parts.h"
#include "accounts/zavod_account_guest.h"
#include "accounts/zavod_nickname.h"
#include "accounts/zavod_session.h"
#include "core/Waiting.h"
#include "core/configs.h"
#include "core/keys.h"
#include "core/tool.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/device/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "playerdata/userData.h"
#include "sheets/json.h"

namespace qm::Dialog_login {
namespace {

// Panel() tests tr alone to decide whether to bind, so the other three refs must be filled in the
// same pass as tr.
struct Bound {
    engine::Ref<engine::GameObject> tr, trLayout, trBtns, trCheckboxPrivacy;
};

// A missing parent, path or Button component gives null at the step where it is missed, so callers
// skip a control the layout lacks.
engine::ui::Button* ButtonAt(engine::GameObject* under, const char* path) {
    engine::GameObject* o = under ? engine::Get(*under, path) : nullptr;
    return o ? o->GetComponent<engine::ui::Button>() : nullptr;
}

// Adds the handler beside those already on the button and replaces none. Wiring a button twice
// would make one press run its handler twice.
void Wire(engine::GameObject* under, const char* path, std::function<void()> handler) {
    if (auto* b = ButtonAt(under, path)) b->onClick().AddListener(std::move(handler));
}

// Binds the panel and wires its buttons; again after a scene reload has replaced it.
Bound& Panel() {
    static Bound b;
    static const engine::StartValues localStartValues{b};
    // This early return keeps the buttons below at one listener each, however often Panel() is
    // called.
    if (b.tr) return b;
    // Without a running engine or a scene holding the panel, tr stays empty and the next call
    // tries again. Callers must therefore allow for an empty tr.
    engine::GameObject* ui = engine::Runtime::Current() ? engine::GetActive("canvas/ui_new") : nullptr;
    engine::GameObject* panel = ui ? engine::Get(*ui, "dialog_login") : nullptr;
    if (!panel) return b;
    b.tr = panel;
    b.trLayout = engine::Get(*panel, "layout");
    b.trBtns = b.trLayout ? engine::Get(*b.trLayout, "btns") : nullptr;
    b.trCheckboxPrivacy = b.trLayout ? engine::Get(*b.trLayout, "agree_privacy") : nullptr;
    // The two btn_close controls are left out of this list because their handler depends on where
    // the panel is opened from. WireClose adds it at each showing.
    Wire(b.trCheckboxPrivacy.Get(), "btn_agree", Press_checkAgreePrivacy);
    Wire(b.trLayout.Get(), "btn_privacy", Press_privacy);
    Wire(b.trBtns.Get(), "btn_guest", Press_guest);
    Wire(b.trBtns.Get(), "btn_apple", Press_apple);
    Wire(b.trBtns.Get(), "btn_google", Press_google);
    return b;
}

void Label(engine::GameObject* under, const char* path, int textId) {
    engine::GameObject* o = under ? engine::Get(*under, path) : nullptr;
    if (auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr) tool::SetLabel(*t, json::strUI(textId));
}

void SetActiveAt(engine::GameObject* under, const char* path, bool active) {
    if (engine::GameObject* o = under ? engine::Get(*under, path) : nullptr) o->SetActive(active);
}

// The close control of the layout, and the panel root's, with their handler and label.
void WireClose(bool fromTitle) {
    Bound& b = Panel();
    SetActiveAt(b.tr.Get(), "btn_close", !fromTitle);
    // Relies on Hide having cleared both close buttons since the last showing. Otherwise a panel
    // opened from the title and then from the settings would run Press_exit as well as Press_close
    // on one press.
    if (fromTitle) {
        Wire(b.trLayout.Get(), "btn_close", Press_exit);
        // Text 4 also titles the confirmation that Press_exit opens, so button and popup read
        // alike.
        Label(b.trLayout.Get(), "btn_close/t", 4);
    } else {
        Wire(b.trLayout.Get(), "btn_close", Press_close);
        Wire(b.tr.Get(), "btn_close", Press_close);
        Label(b.trLayout.Get(), "btn_close/t", 91);
    }
}

// The sign-in the device remembers: "LOGIN_TYPE" of the sign-in record, else "guest" when
// the account type setting says so, else "".
std::string RememberedLoginType() {
    // An entry in the record wins even when its text is empty; the account type setting is
    // consulted only when there is no entry.
    auto it = userData::info_account.find(std::string(keys::LOGIN_TYPE));
    if (it != userData::info_account.end()) return it->second;
    try {
        // Only the guest type is accepted from the setting. A Google or Apple account type without
        // a LOGIN_TYPE entry gives "", and the player chooses on the panel.
        if (zavod::account_type() == zavod::kLoginGuest) return std::string(zavod::kLoginGuest);
    } catch (const std::out_of_range&) {
        // Device settings without an account type: nothing remembered.
    }
    return "";
}

// The title's panel: exit control, guest button, tick and texts, then shown.
void ShowPanelTitle() {
    Bound& b = Panel();
    if (!b.tr) return;
    WireClose(true);
    // Turned on explicitly because a showing from the settings switches this button off on the
    // same panel object.
    SetActiveAt(b.trBtns.Get(), "btn_guest", true);
    SetUI_checkboxPrivacy();
    SetUI();
    tool::ShowLayout(*b.tr);
}

}  // namespace

engine::GameObject* tr() {
    return Panel().tr.Get();
}

void parts::Show_panel_if_hidden() {
    Bound& b = Panel();
    // The activeSelf test also protects the wiring: running ShowPanelTitle on a visible panel
    // would add a second Press_exit to the close button.
    if (b.tr && !b.tr->activeSelf()) ShowPanelTitle();
}

engine::Task<void> Show(std::string from_) {
    // Set before any sign-in starts, because End_without_session and Set_signIn_complete read it
    // later to choose between the title's path and the settings' path.
    from = from_;
    Bound& b = Panel();
    if (from == "title") {
        const std::string type = RememberedLoginType();
        if (type == zavod::kLoginGuest) {
            // Hide also takes the waiting overlay down, so it has to come before the sign-in,
            // which raises the overlay again.
            Hide();
            // Awaited so that the session can be checked right after it. The provider branches
            // below are detached instead, and their failed attempts bring the panel back through
            // End_without_session.
            co_await Set_SignIn_guest();
            // A remembered sign-in that fails leaves the choice to the player.
            if (!zavod::isLogined()) parts::Show_panel_if_hidden();
        } else if (type == zavod::kLoginGoogle) {
            Hide();
            parts::Init_google_signin(firebase_auth::Trigger::StartUp).Detach();
        } else if (type == zavod::kLoginApple) {
            Hide();
            parts::Init_apple_signin(firebase_auth::Trigger::StartUp).Detach();
        } else {
            // Nothing remembered (a first start), or a login type this game never writes.
            if (!type.empty()) tool::tshow("DIALOG LOGIN : UNKNOWN LOGIN TYPE");
            ShowPanelTitle();
        }
    } else if (from == "setting") {
        // Without the panel there is nothing to open from the settings. The title branch can still
        // sign in a remembered player in that case, since only ShowPanelTitle needs the panel.
        if (!b.tr) co_return;
        tool::ShowLayout(*b.tr);
        SetActiveAt(b.trBtns.Get(), "btn_guest", false);
        SetUI_checkboxPrivacy();
        SetUI();
        WireClose(false);
    }
}

void Hide() {
    Bound& b = Panel();
    if (b.tr) {
        tool::HideLayout(*b.tr);
        // Only the close buttons are cleared. The other buttons are wired once per binding in
        // Panel(), so removing their listeners here would leave them dead at the next showing.
        if (auto* close = ButtonAt(b.trLayout.Get(), "btn_close")) close->onClick().RemoveAllListeners();
        if (auto* close = ButtonAt(b.tr.Get(), "btn_close")) close->onClick().RemoveAllListeners();
    }
    tool::tshow("HIDE DIALOG LOGIN");
    // Runs even when no panel is bound, so a caller that wants the overlay up must raise it after
    // Hide.
    Waiting::Hide();
}

void SetUI() {
    Bound& b = Panel();
    Label(b.trLayout.Get(), "t_title", 4519);
    Label(b.trLayout.Get(), "desc_privacy/t", 4313);
    Label(b.trLayout.Get(), "btn_privacy/t", 0);
    Label(b.trLayout.Get(), "desc_account/t", 8002);
    Label(b.trBtns.Get(), "btn_guest/t", 194);
    // Check_privacy shows this same text 4520 as its toast, so the refusal repeats the label of
    // the box to tick.
    Label(b.trCheckboxPrivacy.Get(), "btn_agree/t", 4520);
}

// Exactly one of the two icons is switched on: a ticked consent shows "on" and hides "off", an
// unticked one the reverse.
void SetUI_checkboxPrivacy() {
    Bound& b = Panel();
    SetActiveAt(b.trCheckboxPrivacy.Get(), "btn_agree/icon/on", isCheckedPrivacy);
    SetActiveAt(b.trCheckboxPrivacy.Get(), "btn_agree/icon/off", !isCheckedPrivacy);
}

bool Check_privacy() {
    if (!isCheckedPrivacy) parts::Toast_negative(json::strUI(4520));
    return isCheckedPrivacy;
}

void Press_guest() {
    // The consent is tested first, so an unticked player gets the toast even with a session open.
    // Both refusals return before Waiting::Show, which leaves no overlay behind.
    if (!Check_privacy() || zavod::isLogined()) return;
    Waiting::Show();
    Set_SignIn_guest().Detach();
}

// Unlike Press_guest, this does not stop at an open session: a signed-in guest may press it from
// the settings, and Process_zavod_login then moves that guest to the social account.
void Press_google() {
    if (!Check_privacy()) return;
    Waiting::Show();
    parts::Init_google_signin(firebase_auth::Trigger::Press).Detach();
}

void Press_apple() {
    if (!Check_privacy()) return;
    Waiting::Show();
    parts::Init_apple_signin(firebase_auth::Trigger::Press).Detach();
}

void Press_privacy() {
    engine::UrlOpener::Open(configs::URL_PRIVACY);
}

void Press_checkAgreePrivacy() {
    isCheckedPrivacy = !isCheckedPrivacy;
    SetUI_checkboxPrivacy();
}

void Press_exit() {
    parts::Notice_back(json::strUI(4), json::strUI(5), [] { parts::Quit(); });
}

void Press_close() {
    Hide();
}

engine::Task<void> Set_SignIn_guest() {
    // Raised here as well as in Press_guest, because Show starts this sign-in directly after a
    // Hide.
    Waiting::Show();
    tool::tshow("# GUEST SIGN IN BEGIN.");
    TextMap answer = co_await zavod_account_guest::SignIn();
    // The presence of the key marks failure, whatever its value. CheckErrorCode shows the notice
    // and lowers the overlay, and zavod::userInfo keeps what it held before.
    if (answer.contains(std::string(keys::ERROR_CODE))) {
        CheckErrorCode(answer);
        co_return;
    }
    zavod::userInfo = answer;
    // A guest never named takes the open id as nickname: open id "A1" gives the name "A1".
    // Change_toSocial later reads a nickname equal to the open id as one the player did not
    // choose, and does not carry it to a new social account.
    if (zavod::nickname() == "unknown") {
        engine::Task<void> naming = zavod_nickname::SetNickname(zavod::openId());
        co_await std::move(naming);
        zavod::SetNickname(zavod::openId());
    }
    // Must follow the naming, since it copies the nickname into the sign-in record, and precede
    // the completion, which saves that record.
    parts::Write_record_ids();
    engine::Task<void> completion = Set_signIn_complete_guest(std::string(zavod::kLoginGuest));
    co_await std::move(completion);
}

}  // namespace qm::Dialog_login

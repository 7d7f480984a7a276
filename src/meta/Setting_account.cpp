/*
 * Draws the account block of the settings window and answers its three buttons. The block is
 * looked up through Setting::trContent, so using it also sets up the window itself. A redraw takes
 * one of two paths by account type: the guest path runs straight through, while the signed-in path
 * pauses for the join date and must check afterwards that the block still exists. Both meet again
 * at the shared privacy texts and the window redraw.
 */
#include "meta/Setting_account.h"

#include <string>

#include "accounts/Dialog_login.h"
#include "accounts/Dialog_withdrawal.h"
#include "backend/zavod.h"
#include "core/DateTime.h"
#include "core/Dialog_notice.h"
#include "core/configs.h"
#include "core/culture.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/device/UrlOpener.h"
#include "engine/ui/Image.h"
#include "meta/Setting.h"
#include "meta/Setting_language.h"
#include "meta/Setting_parts.h"
#include "meta/Setting_ui.h"
#include "playerdata/userData.h"
#include "sheets/json.h"

namespace qm::Setting_account {
namespace {

using Setting_parts::SetActive;
using Setting_parts::SetText;

engine::Ref<engine::GameObject> block;
const engine::StartValues startValues{block};

void SetUp() {
    if (block) return;
    engine::GameObject* content = Setting::trContent();
    block = content ? engine::Get(*content, "account") : nullptr;
    // With the content or the block absent, block stays empty and the next use tries again.
    if (!block) return;
    Setting_parts::Bind(block.Get(), "btn_privacy", Press_privacy);
    Setting_parts::Bind(block.Get(), "login/unsigned/btn_signIn", Press_account);
    // Despite the button's name, this leads to the deletion of the account, not to a sign-out.
    Setting_parts::Bind(block.Get(), "login/signed/btn_signOut", Press_withdrawal);
}

bool isGuest() {
    return userData::account_type() == zavod::kLoginGuest;
}

// The first of the sign-in record's entries that is present, else the fixed line.
std::string NameLine(const char* displayName, const char* email, const char* fallback) {
    // The display name goes before the mail address: a record with only EMAIL_APPLE gives that
    // address, and one with neither gives the fixed line. Only presence is tested, so an entry
    // that is present but empty is still used.
    for (const char* key : {displayName, email}) {
        auto it = userData::info_account.find(key);
        if (it != userData::info_account.end()) return it->second;
    }
    return fallback;
}

}  // namespace

engine::GameObject* tr_account() {
    SetUp();
    return block.Get();
}

engine::Task<void> RefreshUI() {
    engine::Task<void> redraw = RefreshUI_account();
    co_await std::move(redraw);
}

engine::Task<void> RefreshUI_account() {
    engine::GameObject* b = tr_account();
    if (!b) co_return;
    // The plain pointer b cannot show whether its object was destroyed during the wait further
    // down; this reference can.
    engine::Ref<engine::GameObject> held = b;
    if (isGuest()) {
        // Each path sets both halves of the login area and the icon, since the block may still
        // show the other kind of account from an earlier redraw.
        SetActive(b, "login/signed", false);
        SetActive(b, "login/unsigned", true);
        SetText(b, "login/desc_account_signed/bg/t", json::strUI(5042));
        SetActive(b, "btn_privacy", false);
        SetActive(b, "desc_privacy", false);
        SetActive(b, "agreement", false);
        SetActive(b, "login/desc_account_signed/bg/icon", false);
        SetText(b, "desc_account/t", json::strUI(8000));
    } else {
        SetActive(b, "login/unsigned", false);
        SetActive(b, "login/signed", true);
        const std::string type = zavod::loginType_current;
        if (type == zavod::kLoginApple)
            SetText(b, "login/desc_account_signed/bg/t",
                    NameLine("DISPLAY_NAME_APPLE", "EMAIL_APPLE", "SIGNED WITH APPLE"));
        else if (type == zavod::kLoginGoogle)
            SetText(b, "login/desc_account_signed/bg/t",
                    NameLine("DISPLAY_NAME_GOOGLE", "EMAIL_GOOGLE", "SIGNED WITH GOOGLE"));
        if (engine::GameObject* icon = Setting_parts::At(b, "login/desc_account_signed/bg/icon")) {
            icon->SetActive(true);
            // The sprite name is built from the login type, so every provider needs an icon stored
            // under its own type name.
            if (auto* image = icon->GetComponent<engine::ui::Image>()) image->SetSprite("ui/icon_" + type);
        }
        // The name line and icon are already drawn here; the agreement and privacy parts keep
        // their previous state until the date arrives.
        const DateTime joined = co_await userData::date_join();
        if (!held) co_return;  // the scene was rebuilt while the clock answered
        // Taken afresh from the checked reference before the block is written to again.
        b = held.Get();
        const std::string date = culture::ShortDate(joined, Setting_language::Culture(userData::language()));
        SetActive(b, "agreement", true);
        SetText(b, "agreement/t", json::strUI(1) + " : " + date);
        SetActive(b, "btn_privacy", true);
        SetActive(b, "desc_privacy", true);
        SetText(b, "desc_account/t", json::strUI(6012));
    }
    // These titles are written on both paths, although the guest path has just hidden the parts
    // that hold them.
    SetText(b, "desc_privacy/t_title", json::strUI(8001));
    SetText(b, "btn_privacy/t_title", json::strUI(0));
    if (Setting_ui* u = Setting::ui()) u->SetUI();
}

void Press_account() {
    Dialog_login::Show("setting").Detach();
}

void Press_withdrawal() {
    // Deletion needs a signed-in account, so a guest is turned away before any question appears.
    if (isGuest()) return;
    Dialog_notice::Show_back(json::strUI(5036), json::strUI(8009), [] { Dialog_withdrawal::Show(); });
}

void Press_privacy() {
    engine::UrlOpener::Open(configs::URL_PRIVACY);
}

}  // namespace qm::Setting_account

#include "accounts/zavod_session.h"

#include <string>
#include <string_view>

#include "accounts/firebase_apple_signin.h"
#include "accounts/firebase_google_signin.h"
#include "core/keys.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "playerdata/userData.h"

namespace qm::zavod {
namespace {

// A Google or Apple session needs neither provider sign-in component on the service host any
// more; each goes at the end of the frame.
void RemoveProviderSignInComponents() {
    engine::GameObject* host = v::trSystem();
    if (!host) return;
    if (auto* google = host->GetComponent<firebase_google_signin>()) engine::Destroy(*google);
    if (auto* apple = host->GetComponent<firebase_apple_signin>()) engine::Destroy(*apple);
}

// The sign-in record keeps the last login type; the caller saves the record next.
void SetInfoAccountLoginType(std::string_view login_type) {
    userData::info_account[std::string(keys::LOGIN_TYPE)] = std::string(login_type);
}

}  // namespace

engine::Task<void> Set_login(std::string login_type) {
    loginType_current = login_type;
    if (login_type == kLoginApple || login_type == kLoginGoogle) RemoveProviderSignInComponents();
    SetInfoAccountLoginType(login_type);
    isInitialized = true;
    co_return;
}

std::string account_type() {
    return userData::account_type();
}

}  // namespace qm::zavod

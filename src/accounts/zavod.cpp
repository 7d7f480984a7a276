#include "accounts/zavod.h"

#include <string>

#include "accounts/firebase_apple_signin.h"
#include "accounts/firebase_google_signin.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"

namespace qm::zavod {
namespace {

// The backend request counter lives in the player statistics ("COUNT_CALLNANOO"); counting
// changes the record in memory only, and it is saved with the next save of "player_stats".
int IncreaseCallnanoo() {
    const int count = userData::count_callnanoo() + 1;
    userData::count_callnanoo(count);
    return count;
}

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

std::string Entry(std::string_view key, std::string_view fallback) {
    auto it = userInfo.find(std::string(key));
    return it == userInfo.end() ? std::string(fallback) : it->second;
}

}  // namespace

engine::Task<void> Pre() {
    plugin = services::Plugin::GetInstance();
    loginType_current = "";
    co_return;
}

engine::Task<void> Set_login(std::string login_type) {
    loginType_current = login_type;
    if (login_type == kLoginApple || login_type == kLoginGoogle) RemoveProviderSignInComponents();
    SetInfoAccountLoginType(login_type);
    isInitialized = true;
    co_return;
}

bool isLogined() {
    return loginType_current == kLoginGuest || loginType_current == kLoginApple ||
           loginType_current == kLoginGoogle;
}

bool isLoginedGuest() {
    return loginType_current == kLoginGuest;
}

std::string openId() {
    return Entry("openID", "-");
}

std::string uuId() {
    return Entry("uuid", "-");
}

std::string nickname() {
    auto it = userInfo.find("nickname");
    return it == userInfo.end() ? openId() : it->second;
}

void SetNickname(std::string name) {
    userInfo["nickname"] = std::move(name);
}

std::string userCountry() {
    return Entry("country", "-");
}

std::string accessToken() {
    return Entry("access_token", "-");
}

std::string account_type() {
    return userData::account_type();
}

void IncreaseCall() {
    const int count = IncreaseCallnanoo();
    tool::tshow("--------------------------- ZAVOD CALL : " + std::to_string(count));
}

void IncreaseCall_resource() {
    const int count = IncreaseCallnanoo();
    tool::tshow("#--------------------------- ZAVOD RESOURCE CALL : " + std::to_string(count));
}

int CallCount() {
    return userData::count_callnanoo();
}

bool IsSuccess(const services::Answer& answer) {
    return answer.status == services::Configure::PN_API_STATE_SUCCESS;
}

std::string TextOf(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

TextMap TextValues(const services::Answer& answer) {
    TextMap out;
    if (!answer.values.is_object()) return out;
    for (auto& [key, value] : answer.values.items()) out[key] = TextOf(value);
    return out;
}

}  // namespace qm::zavod

/*
 * Keeps the process-wide session state and answers questions about it: who is signed in, under
 * which login type, and how many backend requests were made. Readers look values up in the session
 * record and fall back to a placeholder when a key is absent. The request count is read and
 * written through the backend hooks, so those must be installed before anything is counted. The
 * helpers at the end turn a client answer into a success flag or plain texts for the request
 * wrappers.
 */
#include "backend/zavod.h"

#include <string>

#include "backend/Hooks.h"
#include "core/tool.h"

namespace qm::zavod {
namespace {

// The backend request counter lives in the player statistics ("COUNT_CALLNANOO"); counting
// changes the record in memory only, and it is saved with the next save of "player_stats".
int IncreaseCallnanoo() {
    const int count = backend_hooks::callCount() + 1;
    backend_hooks::setCallCount(count);
    return count;
}

std::string Entry(std::string_view key, std::string_view fallback) {
    // Uses find because operator[] would add an empty entry for a missing key.
    auto it = userInfo.find(std::string(key));
    return it == userInfo.end() ? std::string(fallback) : it->second;
}

}  // namespace

engine::Task<void> Pre() {
    // The session record and the two flags are left untouched here.
    plugin = services::Plugin::GetInstance();
    loginType_current = "";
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
    // The fallback depends on absence: a nickname stored as an empty text is returned empty.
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

void IncreaseCall() {
    const int count = IncreaseCallnanoo();
    tool::tshow("--------------------------- ZAVOD CALL : " + std::to_string(count));
}

void IncreaseCall_resource() {
    const int count = IncreaseCallnanoo();
    tool::tshow("#--------------------------- ZAVOD RESOURCE CALL : " + std::to_string(count));
}

int CallCount() {
    return backend_hooks::callCount();
}

void Check_errorCode(std::string_view code) {
    if (code == "30007")
        tool::tshow("withdraw");
    else if (code == "70002" || code == "10008")
        tool::tshow("BlockKey : " + std::string(code));
    else
        tool::tshow("Fail : " + std::string(code));
}

bool IsSuccess(const services::Answer& answer) {
    return answer.status == services::Configure::PN_API_STATE_SUCCESS;
}

std::string TextOf(const nlohmann::json& value) {
    // Dumping a text would wrap it in JSON quotes, so texts are returned directly; the number 5
    // becomes "5" and a null becomes "null".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

TextMap TextValues(const services::Answer& answer) {
    TextMap out;
    if (!answer.values.is_object()) return out;
    for (auto& [key, value] : answer.values.items()) out[key] = TextOf(value);
    return out;
}

}  // namespace qm::zavod

// The backend half of the sign-in dialog: the linked sign-in after a provider sign-in, the
// move of a guest to a social account, the two completions and the error notices.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/Dialog_login.h"
#include "accounts/Dialog_login_parts.h"
#include "accounts/zavod_account.h"
#include "accounts/zavod_account_guest.h"
#include "accounts/zavod_nickname.h"
#include "accounts/zavod_session.h"
#include "backend/zavod_resource.h"
#include "core/Waiting.h"
#include "core/keys.h"
#include "core/tool.h"
#include "playerdata/userData.h"
#include "sheets/json.h"

namespace qm::Dialog_login {
namespace {

// Codes of sign-ins that failed in the game rather than at the backend; they take the
// generic notice with the code.
constexpr std::string_view kCodeNoNickname = "NO_NICKNAME";
constexpr std::string_view kCodeNoBalances = "NO_BALANCES";

struct Notice {
    std::string_view code;
    int title;
    int message;
};

// The codes with a notice of their own (withdrawn and blocked accounts apart).
constexpr Notice kNotices[] = {
    {"30004", 4013, 5049},
    {"10008", 4302, 4303},
    {"30000", 4304, 4305},
    {"30001", 4306, 4307},
};

std::string ErrorCodeOf(const TextMap& answer) {
    auto it = answer.find(std::string(keys::ERROR_CODE));
    return it == answer.end() ? std::string() : it->second;
}

void FailWith(std::string_view code) {
    TextMap failed;
    failed[std::string(keys::ERROR_CODE)] = std::string(code);
    CheckErrorCode(failed);
}

// The open ids that completed a sign-in on this device; one empty entry before the first.
std::vector<std::string> OpenIdHistory() {
    try {
        return userData::openid_history();
    } catch (const std::out_of_range&) {
        return {""};
    }
}

void RememberOpenId(const std::string& openId) {
    std::vector<std::string> history = OpenIdHistory();
    if (std::find(history.begin(), history.end(), openId) != history.end()) return;
    history.push_back(openId);
    std::string joined;
    for (size_t i = 0; i < history.size(); ++i) joined += (i ? "," : "") + history[i];
    userData::data_sys["history_openid"] = joined;
}

// Steps shared by both completions, up to the watcher.
engine::Task<void> CompleteSession(std::string login_type, bool guest) {
    if (zavod::nickname() == "unknown") {
        engine::Task<void> naming = zavod_nickname::SetNickname(zavod::openId());
        co_await std::move(naming);
        zavod::SetNickname(zavod::openId());
    }
    RememberOpenId(zavod::openId());
    userData::account_type(login_type);
    engine::Task<void> setLogin = zavod::Set_login(login_type);
    co_await std::move(setLogin);
    co_await userData::Save_info_account();
    if (guest) co_await zavod_resource::LoadResourceAll();
    co_await parts::SetUI_resources();
    parts::Attach_duplicateChecker();
}

}  // namespace

void parts::End_without_session() {
    if (zavod::isLogined()) return;
    Waiting::Hide();
    if (from == "title") Show_panel_if_hidden();
}

void parts::Write_record_ids() {
    userData::info_account["zavod_openId"] = zavod::openId();
    userData::info_account["zavod_uuId"] = zavod::uuId();
    userData::info_account["zavod_nickname"] = zavod::nickname();
}

engine::Task<void> Process_zavod_login(std::string login_type, std::string uid, std::string idToken) {
    tool::tshow("PROCESS ZAVOD LOGIN : LOGIN TYPE : " + login_type);
    Waiting::Show();
    if (zavod::isLoginedGuest()) {
        engine::Task<void> move = Change_toSocial(login_type, uid, idToken);
        co_await std::move(move);
    } else if (login_type == zavod::kLoginGoogle || login_type == zavod::kLoginApple) {
        engine::Task<std::string> login = Login_zavod(login_type, uid, idToken);
        const std::string outcome = co_await std::move(login);
        if (outcome != keys::FAIL) {
            engine::Task<void> completion = Set_signIn_complete(login_type);
            co_await std::move(completion);
        }
    }
    parts::End_without_session();
}

engine::Task<std::string> Login_zavod(std::string login_type, std::string uid, std::string idToken) {
    tool::tshow("TRY SIGN IN : " + tool::ToUpper(login_type));
    engine::Task<TextMap> signIn = zavod_account::Sign_in(uid, idToken);
    TextMap answer = co_await std::move(signIn);
    if (answer.contains(std::string(keys::ERROR_CODE))) {
        tool::tshow("1:ERROR CODE : " + ErrorCodeOf(answer));
        CheckErrorCode(answer);
        co_return std::string(keys::FAIL);
    }
    // An answer that names no nickname cannot complete; the player is told, not left waiting.
    if (!answer.contains("nickname")) {
        FailWith(kCodeNoNickname);
        co_return std::string(keys::FAIL);
    }
    zavod::userInfo = answer;
    parts::Write_record_ids();
    co_return std::string(zavod::nickname() == "unknown" ? keys::NEW_USER : keys::EXIST_USER);
}

engine::Task<void> Change_toSocial(std::string login_type, std::string uid, std::string idToken) {
    tool::tshow("CHANGE TO " + tool::ToUpper(login_type) + " ACCOUNT");
    resources_legacy.clear();
    userInfo_legacy.clear();
    Waiting::Show();

    // The guest's balances live only on the backend: without them nothing may be given up.
    if (!co_await zavod_resource::LoadResourceAll()) {
        FailWith(kCodeNoBalances);
        co_return;
    }
    for (const auto& [code, balance] : zavod_resource::cache_resource)
        resources_legacy[zavod_resource::resource_key(code)] = balance;
    userInfo_legacy = zavod::userInfo;

    bool isNickname_origin = false;
    if (zavod::nickname() != zavod::openId()) {
        // Frees the guest's own nickname for the account it moves to.
        engine::Task<void> freeing = zavod_nickname::ChangeNickname(zavod::openId());
        co_await std::move(freeing);
        isNickname_origin = true;
    }
    co_await zavod_account::Withdrawal_imediately();

    engine::Task<std::string> login = Login_zavod(login_type, uid, idToken);
    const std::string outcome = co_await std::move(login);
    if (outcome == keys::NEW_USER) {
        tool::tshow("SOSIAL SIGN IN - NEW USER");
        if (isNickname_origin) {
            engine::Task<void> naming = zavod_nickname::ChangeNickname(userInfo_legacy["nickname"]);
            co_await std::move(naming);
        }
        engine::Task<void> put = zavod_resource::PutAll(resources_legacy);
        co_await std::move(put);
        co_await userData::SaveAll();
        engine::Task<void> completion = Set_signIn_complete(login_type);
        co_await std::move(completion);
    } else if (outcome == keys::EXIST_USER) {
        tool::tshow("SOSIAL SIGN IN - EXIST USER");
        zavod_resource::Clear_cache();
        zavod_resource::LoadResourceAll().Detach();
        // The guest's groups still waiting for upload must not reach the existing account.
        parts::Discard_pending(userInfo_legacy);
        co_await userData::Reload();
        if (userData::loadState != userData::LoadState::Loaded) {
            // The account's data could not be read and its message is on screen. Only the
            // session is kept, so that the next start signs in to this account and loads it again.
            engine::Task<void> session = CompleteSession(login_type, false);
            co_await std::move(session);
            co_return;
        }
        engine::Task<void> completion = Set_signIn_complete(login_type);
        co_await std::move(completion);
    } else {
        tool::tshow("CANCEL - SOSIAL SIGN IN");
        TextMap guest = co_await zavod_account_guest::SignIn();
        if (guest.contains(std::string(keys::ERROR_CODE))) {
            // The old guest is gone and no new one could be made: no session is left.
            zavod::loginType_current = "";
            CheckErrorCode(guest);
            co_return;
        }
        zavod::userInfo = guest;
        parts::Write_record_ids();
        co_await userData::Save_info_account();
        engine::Task<void> naming = zavod_nickname::ChangeNickname(userInfo_legacy["nickname"]);
        co_await std::move(naming);
        engine::Task<void> put = zavod_resource::PutAll(resources_legacy);
        co_await std::move(put);
        co_await userData::SaveAll();
        resources_legacy.clear();
        userInfo_legacy.clear();
        Waiting::Hide();
    }
}

engine::Task<void> Set_signIn_complete(std::string login_type) {
    tool::tshow("COMPLETE SIGN IN : " + tool::ToUpper(login_type));
    engine::Task<void> session = CompleteSession(login_type, false);
    co_await std::move(session);
    if (from == "title")
        parts::Prepare();
    else
        co_await parts::Refresh_lobby();
    userData::Add_log("2");
    tool::tshow("COMPLETED SIGN IN");
    Hide();
}

engine::Task<void> Set_signIn_complete_guest(std::string login_type) {
    engine::Task<void> session = CompleteSession(login_type, true);
    co_await std::move(session);
    userData::Add_log("1");
    tool::tshow("# GUEST SIGN IN COMPLETED");
    parts::Prepare();
    Hide();
}

void CheckErrorCode(const TextMap& userInfo, const std::string& /*user_id*/) {
    const std::string code = ErrorCodeOf(userInfo);
    tool::tshow("!*** ZAVOD LOGIN FAIL : " + code);
    if (code == "30007") {
        parts::Notice_back("N307", json::strUI(5047), [] { parts::Quit(); });
    } else if (code == "70002") {
        // The service id the player quotes to support: the open id an earlier sign-in stored.
        auto it = userData::info_account.find("zavod_openId");
        const std::string openId = it == userData::info_account.end() ? "-" : it->second;
        parts::Notice(json::strUI(4013),
                      json::strUI(397) + "\n" + json::strUI(4515) + " : " + tool::Set_yellow(openId),
                      "center", false);
        zavod::isBan = true;
    } else {
        auto notice = std::find_if(std::begin(kNotices), std::end(kNotices),
                                   [&](const Notice& n) { return n.code == code; });
        if (notice != std::end(kNotices)) {
            parts::Notice(json::strUI(notice->title), json::strUI(notice->message), "left", true);
        } else {
            std::string message = json::strUI(5039);
            if (auto at = message.find("##"); at != std::string::npos) message.replace(at, 2, code);
            parts::Notice(json::strUI(4013), message, "left", true);
        }
    }
    Waiting::Hide();
}

}  // namespace qm::Dialog_login

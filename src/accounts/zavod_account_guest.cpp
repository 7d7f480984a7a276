/*
 * Sends the guest sign-in through zavod::Call and turns the answer into a text map in which the
 * ERROR_CODE key is present only on failure.
 */
#include "accounts/zavod_account_guest.h"

#include <string>
#include <utility>

#include "core/keys.h"
#include "core/tool.h"

namespace qm::zavod_account_guest {

engine::Task<TextMap> SignIn() {
    if (!zavod::plugin) zavod::plugin = services::Plugin::GetInstance();
    TextMap failure;
    // The fallback has the key with an empty text, so callers must test for the key itself.
    failure[std::string(keys::ERROR_CODE)] = "";
    return zavod::Call<TextMap>(
        "GUEST LOGIN", zavod::Counter::Call,
        [](services::Plugin& p, services::AnswerCallback cb) { p.Account().GuestSignIn(std::move(cb)); },
        [](const services::Answer& a) {
            TextMap answer = zavod::TextValues(a);
            if (zavod::IsSuccess(a)) {
                answer.erase(std::string(keys::ERROR_CODE));
                // Cleared only here; a failed sign-in leaves the ban flag as it was.
                zavod::isBan = false;
                tool::tshow("@ZAVOD GUEST LOGIN SUCCESS");
                return answer;
            }
            answer[std::string(keys::ERROR_CODE)] = a.error;
            tool::tshow("@ZAVOD GUEST LOGIN FAIL : " + a.error);
            return answer;
        },
        std::move(failure));
}

}  // namespace qm::zavod_account_guest

/*
 * Builds the account requests for linked sign-in, withdrawal and restore. Each one gives
 * zavod::Call a function that sends, a function that turns the answer into a result, and a
 * fallback value. Both public withdrawals share one helper and differ in the period and the log
 * lines.
 */
#include "accounts/zavod_account.h"

#include <string>
#include <utility>

#include "core/keys.h"
#include "core/tool.h"

namespace qm::zavod_account {
namespace {

// A Google or Apple account keeps a period in which it can still be restored.
constexpr int kSocialWithdrawalPeriod = 2000;

// `yellowSuccess` affects only the log line, choosing the one with the leading "@"; the result is
// the same either way.
engine::Task<bool> WithDraw(int period, bool yellowSuccess) {
    return zavod::Call<bool>(
        "WITHDRAWAL", zavod::Counter::Call,
        [period](services::Plugin& p, services::AnswerCallback cb) {
            p.Account().WithDrawal(period, std::move(cb));
        },
        [yellowSuccess](const services::Answer& a) {
            if (!zavod::IsSuccess(a)) {
                tool::tshow("@ZAVOD WITHDRAW FAIL : " + a.error);
                return false;
            }
            tool::tshow(yellowSuccess ? "@ZAVOD WITHDRAW SUCCESS" : "ZAVOD WITHDRAW SUCCESS");
            return true;
        },
        false);
}

}  // namespace

// The presence of the ERROR_CODE key, not its text, marks a failure. The fallback therefore
// carries the key with an empty text, and callers should test for the key rather than for a
// non-empty code.
engine::Task<TextMap> Sign_in(std::string uid, std::string idToken) {
    TextMap failure;
    failure[std::string(keys::ERROR_CODE)] = "";
    return zavod::Call<TextMap>(
        "CUSTOM LINK LOGIN", zavod::Counter::Call,
        [uid = std::move(uid), idToken = std::move(idToken)](services::Plugin& p,
                                                             services::AnswerCallback cb) {
            p.Account().CustomLink(uid, idToken, std::string(services::Configure::PN_ACCOUNT_LINK),
                                   std::move(cb));
        },
        [](const services::Answer& a) {
            TextMap answer = zavod::TextValues(a);
            if (zavod::IsSuccess(a)) {
                // The backend's own values may include this key, so it is removed on success to
                // keep its presence meaning failure.
                answer.erase(std::string(keys::ERROR_CODE));
                tool::tshow("@ZAVOD CUSTOM LINK LOGIN SUCCESS");
                return answer;
            }
            // Replaces any code among the answer's values with the request's error and keeps the
            // other values for the caller.
            answer[std::string(keys::ERROR_CODE)] = a.error;
            tool::tshow("ZAVOD CUSTOM LINK LOGIN FAIL : " + a.error);
            return answer;
        },
        std::move(failure));
}

engine::Task<bool> Withdrawal(std::string type) {
    tool::tshow("ZAVOD ACCOUNT WITHDRAWAL : " + type);
    // Only the guest type gets period 0; any other text, even an unknown type, gets 2000.
    return WithDraw(type == zavod::kLoginGuest ? 0 : kSocialWithdrawalPeriod, false);
}

engine::Task<bool> Withdrawal_imediately() {
    tool::tshow("@WITHDRAWAL_IMEDIATELY");
    return WithDraw(0, true);
}

engine::Task<bool> WithdrawalRestore(std::string withdrawalKey) {
    return zavod::Call<bool>(
        "WITHDRAWAL RESTORE", zavod::Counter::Call,
        [key = std::move(withdrawalKey)](services::Plugin& p, services::AnswerCallback cb) {
            p.Account().WithDrawalRestore(key, std::move(cb));
        },
        [](const services::Answer& a) {
            if (!zavod::IsSuccess(a)) {
                tool::tshow("ZAVOD WITHDRAW RESTORE FAIL : " + a.error);
                return false;
            }
            // The status is only logged: a successful answer without "Status" gives "" here and
            // still returns true. The contains check must come first, since indexing a const JSON
            // object with a missing key is undefined.
            const std::string status =
                a.values.is_object() && a.values.contains("Status") ? zavod::TextOf(a.values["Status"]) : "";
            tool::tshow("ZAVOD WITHDRAW RESTORE SUCCESS : " + status);
            return true;
        },
        false);
}

}  // namespace qm::zavod_account

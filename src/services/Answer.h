#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace services {

// Constants of the backend client that the game compares against.
namespace Configure {
// The status text of every successful backend answer; success is exact text equality.
inline constexpr std::string_view PN_API_STATE_SUCCESS = "success";
// The status text of a failed answer (refused by the backend or lost on the way).
inline constexpr std::string_view PN_API_STATE_FAIL = "fail";
// The link type of a sign-in linked to an identity-service user.
inline constexpr std::string_view PN_ACCOUNT_LINK = "custom";
}  // namespace Configure

// One answer of the backend, as its client hands it to a completion callback: the status
// text, the error code (a refusal by the backend) or message (a fault on the way), the raw
// answer as JSON text and the answer's values (a JSON object; null when a fault left none).
// A refusal carries its code under "ErrorCode" in the values as well.
struct Answer {
    std::string status;
    std::string error;
    std::string raw;
    nlohmann::json values;

    bool ok() const { return status == Configure::PN_API_STATE_SUCCESS; }

    static Answer Success(nlohmann::json values);
    // Refused by the backend with `code`; `extra` adds values beside "ErrorCode".
    static Answer Refused(std::string_view code, nlohmann::json extra = nlohmann::json::object());
    // Lost or broken on the way: no values at all.
    static Answer Fault(std::string_view message);
};

using AnswerCallback = std::function<void(const Answer&)>;

// The backend's refusal codes. The game shows its own notice for the sign-in ones
// (withdrawn, blocked) and a generic notice with the code for every other.
namespace ErrorCode {
inline constexpr std::string_view kWithdrawn = "30007";     // carries "WithdrawalKey"
inline constexpr std::string_view kNoAccount = "30000";     // the backend knows no such account
inline constexpr std::string_view kBlocked = "70002";       // carries "BlockKey"
inline constexpr std::string_view kBadRequest = "40001";    // a missing or malformed argument
inline constexpr std::string_view kNoSession = "40100";     // not signed in, or the session ended
inline constexpr std::string_view kTokenRefused = "40101";  // the identity token is not valid for the user
inline constexpr std::string_view kForbidden = "40300";     // someone else's record, or a server-owned value
inline constexpr std::string_view kNotFound = "40401";      // no such mail, record or withdrawal
inline constexpr std::string_view kNoCoupon = "40404";      // no such coupon
inline constexpr std::string_view kAlreadyUsed = "40901";   // coupon already used, mail already consumed
inline constexpr std::string_view kNameTaken = "40902";     // the nickname belongs to another account
inline constexpr std::string_view kInsufficient = "42201";  // a subtraction below zero
inline constexpr std::string_view kOverflow = "42202";      // a balance above the 32-bit limit
inline constexpr std::string_view kStorage = "50001";       // the backend's own storage failed
}  // namespace ErrorCode

}  // namespace services

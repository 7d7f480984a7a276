#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <tsl/ordered_map.h>

#include "core/tool.h"
#include "engine/Statics.h"
#include "engine/Task.h"
#include "services/Answer.h"
#include "services/Plugin.h"

namespace qm {

// A record of texts by text key, in the order the backend delivered them: the session record
// and the sign-in answers.
using TextMap = tsl::ordered_map<std::string, std::string>;

}  // namespace qm

// The game's one handle on the backend client for the whole process: the client instance,
// the session record of the signed-in account, the login type, and the request counter. It
// also holds the one request pattern every backend wrapper is built on (Call): count, send,
// await one answer, succeed exactly on the client's success status, answer a failure as a
// value. There is no sign-out: a sign-in lasts until the process ends.
namespace qm::zavod {

inline constexpr std::string_view kLoginGuest = "guest";
inline constexpr std::string_view kLoginGoogle = "google";
inline constexpr std::string_view kLoginApple = "apple";

// The backend client; taken by Pre (or by the guest sign-in when Pre has not run).
inline services::Plugin* plugin = nullptr;
// The session record of the signed-in account ("openID", "uuid", "nickname", "country",
// "joinPeriod", "access_token", and whatever else the sign-in answered). In memory only.
inline TextMap userInfo;
// "" after Pre, then the login type of the completed sign-in: "guest", "google" or "apple".
inline std::string loginType_current;
inline bool isInitialized = false;  // true once Set_login (accounts/zavod_session.h) has run
inline bool isBan = false;          // set by a blocked sign-in, cleared by a guest sign-in
inline const engine::StartValues startValues{plugin, userInfo, loginType_current, isInitialized, isBan};

// Start-up step: takes the client instance and clears the login type; waits for nothing.
engine::Task<void> Pre();

bool isLogined();       // the login type is "guest", "google" or "apple"
bool isLoginedGuest();  // the login type is "guest"
std::string openId();   // "openID" of the session, "-" when absent
std::string uuId();     // "uuid", "-" when absent
// "nickname" of the session, else the open id (so "-" when both are absent).
std::string nickname();
// Sets the session's "nickname" (adding it when missing); writes nothing to the backend.
void SetNickname(std::string name);
std::string userCountry();  // "country", "-" when absent
std::string accessToken();  // "access_token", "-" when absent; never log it

// Counts one backend request and logs the new count; called just before the request goes.
void IncreaseCall();
// The same count for a currency request, with the currency request's log line.
void IncreaseCall_resource();
// The backend requests counted so far: the player statistics' "COUNT_CALLNANOO".
int CallCount();

// The debug line for the error code of a failed account request: "withdraw" for "30007",
// "BlockKey : " + code for "70002" and "10008", "Fail : " + code otherwise. Only writes it.
void Check_errorCode(std::string_view code);

// True exactly when the answer's status is the client's success status (case-sensitive).
bool IsSuccess(const services::Answer& answer);
// The text form of one answer value: a text as it is, anything else as its JSON text.
std::string TextOf(const nlohmann::json& value);
// The answer's values in their text form (empty when the answer carries none).
TextMap TextValues(const services::Answer& answer);

enum class Counter { Call, Resource };

// The backend request pattern. Counts the request, then calls `send` with the client and a
// completion callback, and answers what `onAnswer` makes of the one answer (on a later frame,
// resuming at the scheduler's point). Without a client nothing is sent or counted and the
// answer is `failure`; an answer `onAnswer` cannot read is logged and answered as `failure`.
// No time-out, retry or cancellation: the client answers every request exactly once.
template <class T>
engine::Task<T> Call(std::string name, Counter counter,
                     std::function<void(services::Plugin&, services::AnswerCallback)> send,
                     std::function<T(const services::Answer&)> onAnswer, T failure) {
    if (!plugin) {
        tool::show_error("ZAVOD : NO CLIENT FOR " + name);
        co_return failure;
    }
    engine::Promise<T> done;
    if (counter == Counter::Resource)
        IncreaseCall_resource();
    else
        IncreaseCall();
    send(*plugin, [done, name, onAnswer = std::move(onAnswer), failure](const services::Answer& a) mutable {
        try {
            done.SetValue(onAnswer(a));
        } catch (const std::exception& e) {
            tool::show_error("ZAVOD : " + name + " ANSWER UNREADABLE : " + e.what());
            done.SetValue(failure);
        }
    });
    co_return co_await done;
}

}  // namespace qm::zavod

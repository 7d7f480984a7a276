/*
 * Sends the nickname requests and combines them with the leaderboard steps into a full rename. The
 * request functions turn answers into plain values, and SetNickname updates the session's name
 * only after a successful put. ChangeNickname gets no result from that put, so its later steps run
 * in either case.
 */
#include "accounts/zavod_nickname.h"

#include <string>
#include <utility>

#include "accounts/Rank.h"
#include "accounts/zavod_rank.h"
#include "backend/zavod.h"
#include "core/tool.h"

namespace qm::zavod_nickname {
namespace {

// The failure line of a nickname request: the error code's line when the answer carried
// values, otherwise `fallbackLine`.
void LogFailure(const services::Answer& a, const std::string& fallbackLine) {
    // The values may be missing or not an object, so the type is checked before any lookup. An
    // answer with values but no "ErrorCode" falls back to the request's error text.
    if (a.values.is_object() && !a.values.empty()) {
        const std::string code =
            a.values.contains("ErrorCode") ? zavod::TextOf(a.values["ErrorCode"]) : a.error;
        zavod::Check_errorCode(code);
    } else {
        tool::tshow(fallbackLine);
    }
}

// Gives "" for a missing key, which callers cannot tell from an empty value.
std::string ValueText(const services::Answer& a, const char* key) {
    return a.values.is_object() && a.values.contains(key) ? zavod::TextOf(a.values[key]) : "";
}

engine::Task<bool> PutRequest(std::string newNickname) {
    return zavod::Call<bool>(
        "NICKNAME PUT", zavod::Counter::Call,
        [newNickname](services::Plugin& p, services::AnswerCallback cb) {
            p.Account().NicknamePut(newNickname, true, std::move(cb));
        },
        [](const services::Answer& a) {
            if (!zavod::IsSuccess(a)) {
                LogFailure(a, "Fail 2");
                return false;
            }
            tool::tshow("NICKNAME PUT : " + ValueText(a, "nickname"));
            return true;
        },
        false);
}

}  // namespace

engine::Task<bool> IsDuplicateNickname(std::string nickname) {
    return zavod::Call<bool>(
        "NICKNAME EXISTS", zavod::Counter::Call,
        [nickname](services::Plugin& p, services::AnswerCallback cb) {
            p.Account().NicknameExists(nickname, std::move(cb));
        },
        [nickname](const services::Answer& a) {
            if (!zavod::IsSuccess(a)) {
                LogFailure(a, "DUPLICATE NICKNAME FAIL : " + nickname);
                return true;
            }
            const std::string status = ValueText(a, "status");
            tool::tshow("NICKNAME EXISTS : " + status);
            // Only the exact text "EXISTS" counts as taken; a successful answer with another
            // status, or with none, returns false.
            return status == "EXISTS";
        },
        true);
}

engine::Task<void> SetNickname(std::string newNickname) {
    // The request gets its own copy of the name, so the original is still there to be moved into
    // the session afterwards.
    engine::Task<bool> put = PutRequest(newNickname);
    // The zavod:: function writes the session record only and sends nothing; without the qualifier
    // this would call itself.
    if (co_await std::move(put)) zavod::SetNickname(std::move(newNickname));
}

engine::Task<void> ChangeNickname(std::string newNickname) {
    tool::tshow("CHANGE NICK NAME : " + newNickname);
    // Must run before the put: zavod::nickname() still gives the old name here, while after a
    // successful put it would give the new one and the old name's records would be missed.
    engine::Task<void> removal = zavod_rank::RemoveRecords(zavod::nickname());
    co_await std::move(removal);
    engine::Task<void> put = SetNickname(newNickname);
    co_await std::move(put);
    co_await Rank::Sync_afterRename();
}

engine::Task<std::string> GetNickname() {
    return zavod::Call<std::string>(
        "NICKNAME GET", zavod::Counter::Call,
        [](services::Plugin& p, services::AnswerCallback cb) { p.Account().NicknameGet(std::move(cb)); },
        [](const services::Answer& a) {
            if (!zavod::IsSuccess(a)) {
                LogFailure(a, "Fail 1");
                return std::string();
            }
            // A successful answer without a nickname also gives "", so an empty result does not
            // prove that the request failed.
            std::string name = ValueText(a, "nickname");
            tool::tshow("NICKNAME GET : " + name);
            return name;
        },
        std::string());
}

}  // namespace qm::zavod_nickname

/*
 * Posts scores to the backend's leaderboards, reads them back and deletes records. A board key is
 * first turned into a table code, then a Send function passes the request to zavod::Call and
 * converts the answer, so failures come back as false or an empty container. Post, Process_post
 * and RemoveRecords share the posted-score cache and call FollowAccount before they touch it,
 * because the account may change while a request is awaited. The flag isProcessTotal, set by
 * GetRank_total, holds back further reads until its answer is in.
 */
#include "accounts/zavod_rank.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "accounts/zavod_rank_table.h"
#include "core/cheat_flags.h"
#include "core/tool.h"
#include "playerdata/userData_playerStats.h"

namespace qm::zavod_rank {
namespace {

using nlohmann::json;

// An answer whose values do not have the shape of a leaderboard record.
struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a reference into the table, which the callers copy into a string before they await
// anything. The lookup is exact, upper and lower case included, and an unknown key throws rather
// than sending a request with an empty code.
const std::string& TableCode(const leaderboard_key& key,
                             const tsl::ordered_map<std::string, std::string>& table) {
    auto it = table.find(key);
    if (it == table.end()) throw std::out_of_range("no leaderboard table for the key '" + key + "'");
    return it->second;
}

// The posted-score cache belongs to the account it was filled for; another account (a new
// sign-in) starts from an empty one.
void FollowAccount() {
    // Call this before each use of the cache. If account A had 500 on a board and B signs in, B's
    // 300 would otherwise be skipped as too low.
    const std::string openId = zavod::openId();
    if (openId == postedOpenId) return;
    postedScores.clear();
    postedOpenId = openId;
}

// Throws where a lenient reader would return a default, so that a record with a bad field is
// rejected whole instead of showing an invented 0.
int32_t Int32Of(const json& row, const char* name) {
    auto it = row.find(name);
    if (it == row.end() || !it->is_number_integer())
        throw ConversionError(std::string("'") + name + "' is not a whole number");
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw ConversionError(std::string("'") + name + "' is outside 32 bits");
    return static_cast<int32_t>(v);
}

std::string TextOf(const json& row, const char* name) {
    auto it = row.find(name);
    if (it == row.end() || !it->is_string())
        throw ConversionError(std::string("'") + name + "' is not a text");
    return it->get<std::string>();
}

// Accepts integers and fractions alike, since JSON may carry the same score as 42 or 42.0;
// ScoreText gives "42" for both.
double NumberOf(const json& row, const char* name) {
    auto it = row.find(name);
    if (it == row.end() || !it->is_number())
        throw ConversionError(std::string("'") + name + "' is not a number");
    return it->get<double>();
}

// A record from one row of a top list (without "Rank") or from an own-record answer (with).
leaderboard_row RowOf(const json& row, bool withRank) {
    if (!row.is_object()) throw ConversionError("a record is not an object");
    leaderboard_row out;
    // The own-record answer must carry a rank. In a top list the rank is the map key, so it is not
    // repeated in the row.
    if (withRank) out["Rank"] = std::to_string(Int32Of(row, "Rank"));
    out["RotationCount"] = std::to_string(Int32Of(row, "RotationCount"));
    out["RecordId"] = TextOf(row, "RecordId");
    out["Score"] = ScoreText(NumberOf(row, "Score"));
    out["ExtraData"] = TextOf(row, "ExtraData");
    return out;
}

// The failure line of a read or post, and of an answer it could not read.
void LogErrorCode(const std::string& code) {
    tool::tshow("! ERROR CODE : " + code);
}

// Takes the board key and the statistic's name separately, although its six callers pass the same
// text for both. A counter still at 0 sends nothing, because Post skips it.
engine::Task<void> PostStat(const char* key, const char* statKey) {
    return Post(key, userData_playerStats::GetValue(statKey), "");
}

// The requests themselves, built outside the coroutines that await them: the steps keep
// every temporary of a request out of their await expressions.
engine::Task<bool> SendRecord(std::string tableCode, std::string recordId, int32_t score,
                              std::string extraData) {
    return zavod::Call<bool>(
        "RANK POST", zavod::Counter::Call,
        [=](services::Plugin& p, services::AnswerCallback cb) {
            // An int32_t fits a double exactly, so the conversion cannot change the score.
            p.Leaderboard().Record(tableCode, recordId, static_cast<double>(score), extraData, std::move(cb));
        },
        [](const services::Answer& a) {
            if (zavod::IsSuccess(a)) return true;
            LogErrorCode(a.error);
            return false;
        },
        false);
}

engine::Task<leaderboard_top> SendRange(std::string tableCode, int maxCount) {
    return zavod::Call<leaderboard_top>(
        "RANK TOTAL", zavod::Counter::Call,
        [=](services::Plugin& p, services::AnswerCallback cb) {
            p.Leaderboard().Range(tableCode, 0, maxCount, std::move(cb));
        },
        [](const services::Answer& a) {
            if (!zavod::IsSuccess(a)) {
                LogErrorCode(a.error);
                return leaderboard_top{};
            }
            try {
                leaderboard_top out;
                // at() throws when "Items" is missing or the answer is no object; the catch below
                // turns that into an empty list.
                const json& items = a.values.at("Items");
                if (!items.is_array()) throw ConversionError("'Items' is not a list");
                for (const json& row : items) {
                    const int32_t rank = Int32Of(row, "Rank");
                    // emplace would keep the first record and silently drop the second, so a
                    // repeated rank is treated as an unreadable answer instead.
                    if (out.contains(rank))
                        throw ConversionError("two records with the rank " + std::to_string(rank));
                    out.emplace(rank, RowOf(row, false));
                }
                return out;
            } catch (const std::exception& e) {
                LogErrorCode(e.what());
                return leaderboard_top{};
            }
        },
        leaderboard_top{});
}

engine::Task<leaderboard_row> SendShow(std::string tableCode, std::string recordId) {
    return zavod::Call<leaderboard_row>(
        "RANK PERSONAL", zavod::Counter::Call,
        [=](services::Plugin& p, services::AnswerCallback cb) {
            p.Leaderboard().Show(tableCode, recordId, std::move(cb));
        },
        [](const services::Answer& a) {
            if (!zavod::IsSuccess(a)) {
                LogErrorCode(a.error);
                return leaderboard_row{};
            }
            try {
                return RowOf(a.values, true);
            } catch (const std::exception& e) {
                LogErrorCode(e.what());
                return leaderboard_row{};
            }
        },
        leaderboard_row{});
}

}  // namespace

// Used for the "Score" text of both kinds of record.
std::string ScoreText(double score) {
    // isfinite comes first because infinity equals its own truncation and must not reach the
    // integer cast. The 1e15 bound keeps that cast well inside 64 bits and within the range where
    // a double holds whole numbers exactly. So 42.0 gives "42", while 12.5 and 1e15 go on to
    // to_chars, the latter as "1e+15".
    if (std::isfinite(score) && score == std::trunc(score) && std::fabs(score) < 1e15)
        return std::to_string(static_cast<int64_t>(score));
    // The shortest form of a double needs far fewer than 64 characters, and to_chars ignores the
    // locale, so the decimal sign stays a point.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, score);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

engine::Task<void> Post(leaderboard_key key, int32_t score, std::string extraData) {
    tool::tshow("1 RANK POST : " + key + " | SCORE : " + std::to_string(score) + " | EXTRA : " + extraData);
    // This test stands before the table lookup, so a score of 0 returns quietly even for an
    // unknown key.
    if (score <= 0) co_return;
    FollowAccount();
    // With 50 in the cache, 50 and 40 are skipped and 51 is sent. A board without an entry has had
    // no successful post in this run, so it is sent whatever its positive score.
    if (auto it = postedScores.find(key); it != postedScores.end() && score <= it->second) co_return;
    auto send = Process_post(std::move(key), score, std::move(extraData));
    co_await std::move(send);
}

// Does the sending without consulting the cache: a direct caller sends even a score that Post
// would skip.
engine::Task<bool> Process_post(leaderboard_key type, int32_t score, std::string extraData) {
    tool::tshow("2 RANK POST : " + type + " | SCORE : " + std::to_string(score) + " | EXTRA : " + extraData);
    const std::string tableCode = TableCode(type, zavod_rank_table::codes());
    tool::tshow("TABLE CODE : " + tableCode);
    const std::string recordId = zavod::nickname();
    // Remembered before the wait, so that the answer can be matched with the account that sent the
    // score.
    const std::string openId = zavod::openId();
    auto send = SendRecord(tableCode, recordId, score, std::move(extraData));
    const bool stored = co_await std::move(send);
    if (stored) {
        tool::tshow("! SUCCESS. POST SCORE");
        // The answer belongs to the account the score was sent for; a sign-in meanwhile has
        // already started a new cache, which this answer must not enter.
        FollowAccount();
        // If A sent the score and B has signed in since, FollowAccount has just set postedOpenId
        // to B, the ids differ and nothing is stored. After a failure the cache stays as it was,
        // so the same score can be posted again.
        if (openId == postedOpenId) postedScores[type] = score;
    }
    co_return stored;
}

// The key must be spelt exactly as in the board table.
engine::Task<void> Post_sink_gem() {
    return PostStat("sink_gem", "sink_gem");
}
engine::Task<void> Post_sink_diamond() {
    return PostStat("sink_diamond", "sink_diamond");
}
engine::Task<void> Post_watch_ad() {
    return PostStat("COUNT_WATCH_AD", "COUNT_WATCH_AD");
}
engine::Task<void> Post_purchase() {
    return PostStat("COUNT_PURCHASE", "COUNT_PURCHASE");
}
engine::Task<void> Post_battle() {
    return PostStat("COUNT_BATTLE", "COUNT_BATTLE");
}
// Lower case here, unlike the purchase and battle boards: "COUNT_OPENBOX" is not in the table and
// would throw.
engine::Task<void> Post_openbox() {
    return PostStat("count_openbox", "count_openbox");
}

engine::Task<leaderboard_top> GetRank_total(leaderboard_key type, int maxCount) {
    // The rank test changes the table of this read alone; posts and own-record reads keep the
    // running flavour. The test table has no "source_" boards, so asking for one then throws.
    const auto& table = cheat_flags::isRankTest ? zavod_rank_table::codes(zavod_rank_table::Flavour::Test)
                                                : zavod_rank_table::codes();
    const std::string tableCode = TableCode(type, table);
    // Comes after the lookup, so an unknown key fails even while another read is in flight.
    if (isProcessTotal) co_return leaderboard_top{};
    isProcessTotal = true;
    auto send = SendRange(tableCode, maxCount);
    leaderboard_top top = co_await std::move(send);
    // An unreadable answer arrives as an empty list, so the flag is cleared on that path too. Left
    // set, it would make later reads return empty.
    isProcessTotal = false;
    co_return top;
}

engine::Task<leaderboard_row> GetRank_personal(leaderboard_key type) {
    const std::string tableCode = TableCode(type, zavod_rank_table::codes());
    const std::string recordId = zavod::nickname();
    // Respects the flag but does not set it, so own-record reads do not block one another or a top
    // list.
    if (isProcessTotal) co_return leaderboard_row{};
    auto send = SendShow(tableCode, recordId);
    co_return co_await std::move(send);
}

engine::Task<void> RemoveRecords(std::string nickname) {
    // A copy: the walk spans many frames and must not depend on the table object.
    const auto table = zavod_rank_table::codes();
    for (const auto& [key, tableCode] : table) {
        auto remove = Remove_record(tableCode, nickname);
        if (co_await std::move(remove)) {
            FollowAccount();
            // With 50 still cached, a new score of 30 would be skipped although the board no
            // longer has a record. Erasing a board that was not posted to does nothing.
            postedScores.erase(key);
        }
    }
}

// Leaves the posted-score cache alone; RemoveRecords does that part, because here the table code
// is known but not the board key.
engine::Task<bool> Remove_record(std::string tableCode, std::string recordId) {
    return zavod::Call<bool>(
        "RANK DELETE", zavod::Counter::Call,
        [=](services::Plugin& p, services::AnswerCallback cb) {
            p.Leaderboard().Delete(tableCode, recordId, std::move(cb));
        },
        [](const services::Answer& a) {
            if (zavod::IsSuccess(a)) return true;
            tool::tshow("Fail. error code : " + a.error);
            return false;
        },
        false);
}

// Success means only that the backend answered with a record: its fields are not read, and the
// result is discarded.
engine::Task<void> Check_data(std::string tableCode, std::string recordId) {
    auto check = zavod::Call<bool>(
        "RANK CHECK", zavod::Counter::Call,
        [=](services::Plugin& p, services::AnswerCallback cb) {
            p.Leaderboard().Show(tableCode, recordId, std::move(cb));
        },
        [](const services::Answer& a) {
            if (zavod::IsSuccess(a)) return true;
            tool::tshow("Fail. errorcode : " + a.error);
            return false;
        },
        false);
    co_await std::move(check);
}

}  // namespace qm::zavod_rank

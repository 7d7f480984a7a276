#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/Answer.h"
#include "services/Plugin.h"

// The backend stand-in: the server side of the backend client, in process, with its data in
// its own SQLite file "backend.sqlite" in the data folder (as if it lived elsewhere). Client
// sessions (LocalPlugin) call it with their session token; each request is one transaction
// and is carried out when it is sent (only its answer waits for a later frame).
//
// It checks what a real server checks: a session reads and changes only its own account, and
// only the account's newest session acts on it (a sign-in ends every older one); a linked
// sign-in must carry an ID token that the identity service issued for that user; a nickname
// follows the game's rules (1 to 15 UTF-16 units without control characters, or such a name
// moved aside by an account deletion: "_legacy", maybe "_" and a counter); a leaderboard
// record belongs to the account that posted it; a coupon is used once per account and a mail
// is consumed once; a charge under a request id is applied once per account (the id is kept
// in the charge's transaction); no balance goes below zero or above the 32-bit limit, and no
// seeded coupon grants a negative count; an account whose account-flag balance "XX" is above
// 0 is signed in, so that the game can read the flag and stop, and every other request of it
// is refused ("70002"). Session tokens, withdrawal keys, device ids and identity user ids are
// kept only as SHA-256 hashes.
//
// When the database is first made, "backend_seed.json" in the data folder seeds it
// (docs/backend_seed.md); a broken seed is logged and not applied. A database that holds no
// account while the device signed in before (BackendOptions::signedInBefore) has lost its
// data: as a real server would not hand that device a fresh account, every request is then
// refused with "30000" and nothing is made. Tests make the next answers of a call refused or
// faulted before anything is carried out, or lost after it was carried out.
namespace services {

class IdentityVerifier;
class SqliteDb;

struct BackendOptions {
    std::string dataDir;
    // The device's records show a session of an earlier run, so the backend must know at
    // least one account; one that knows none has lost its data.
    bool signedInBefore = false;
    std::string country = "KR";  // the "country" of new accounts
    std::string timezone = "Asia/Seoul";
    int offsetMinutes = 540;
};

class LocalBackend {
  public:
    // The currency code of the account flag: a balance above 0 blocks the account.
    static constexpr std::string_view kAccountFlagCode = "XX";
    static constexpr const char* kFileName = "backend.sqlite";
    static constexpr const char* kSeedFileName = "backend_seed.json";

    // Opens (or makes and seeds) the database; `identity` verifies linked sign-ins and may be
    // null (linked sign-ins are then refused). Throws std::runtime_error when the file cannot
    // be opened.
    LocalBackend(BackendOptions options, IdentityVerifier* identity);
    ~LocalBackend();
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    // Carries out one request named `call` (e.g. "Storage.Save"): an answer injected for the
    // call is taken instead, and a failure of the database becomes a "50001" refusal.
    Answer Carry(std::string_view call, const std::function<Answer()>& request);

    // The requests below are the server side of the Plugin calls of the same names
    // (Plugin.h has their values and refusals); `session` is the caller's session token.
    // Sign-in requests answer the new session's token under "access_token".
    Answer GuestSignIn(std::string_view deviceId);
    Answer CustomLink(std::string_view uid, std::string_view idToken, std::string_view linkType);
    Answer WithDrawal(std::string_view session, int periodHours);
    Answer WithDrawalRestore(std::string_view withdrawalKey);
    Answer NicknameExists(std::string_view session, std::string_view nickname);
    Answer NicknamePut(std::string_view session, std::string_view nickname, bool checkExists);
    Answer NicknameGet(std::string_view session);
    // Values: "alive", false once another sign-in to the account is newer than this session.
    Answer AliveCheck(std::string_view session);
    // Ends a session (its client signed in anew); unknown tokens are ignored.
    void EndSession(std::string_view session);

    Answer StorageSave(std::string_view session, std::string_view key, std::string_view value,
                       bool isPrivate);
    Answer StorageLoad(std::string_view session, std::string_view key);
    Answer StorageDelete(std::string_view session, std::string_view key);

    Answer CurrencyAll(std::string_view session);
    Answer CurrencyGet(std::string_view session, std::string_view code);
    Answer CurrencySubtract(std::string_view session, std::string_view code, int64_t price);
    // Applies a charge under a non-empty `requestId` once per account (the id is kept with the
    // change, in its transaction); a repeat answers the earlier success with today's balances.
    Answer CurrencyCharge(std::string_view session, const std::vector<ItemModel>& items,
                          std::string_view requestId = "");
    Answer CurrencyPut(std::string_view session, const std::vector<ItemModel>& items);

    Answer LeaderboardRecord(std::string_view session, std::string_view table, std::string_view recordId,
                             double score, std::string_view extraData);
    Answer LeaderboardRange(std::string_view session, std::string_view table, int rangeStart, int rangeEnd);
    Answer LeaderboardShow(std::string_view session, std::string_view table, std::string_view recordId);
    Answer LeaderboardDelete(std::string_view session, std::string_view table, std::string_view recordId);

    Answer InboxCount(std::string_view session, std::string_view table);
    Answer InboxItems(std::string_view session, std::string_view table);
    Answer InboxShow(std::string_view session, std::string_view itemKey);
    Answer InboxConsume(std::string_view session, const std::vector<std::string>& itemKeys);

    Answer CouponUse(std::string_view session, std::string_view couponCode);
    Answer GameLogSave(std::string_view session, std::string_view table, const LogParams& params);

    // Test controls, queued per call in the order given: the next `times` requests of `call`
    // ("*": any call) are refused with `code` or lost with `message`, and nothing of them is
    // carried out; or they are carried out and their answer is lost on the way back (the
    // client gets a fault with `message`); or they pass untouched (to aim a later control at
    // the n-th request).
    void RefuseNext(std::string call, std::string code, int times = 1);
    void FaultNext(std::string call, std::string message, int times = 1);
    void LoseAnswerNext(std::string call, std::string message, int times = 1);
    void PassNext(std::string call, int times = 1);

    // Read-only views for tests and manual play.
    struct AccountInfo {
        std::string openId;
        std::string uuid;
        std::string nickname;  // "unknown" until named
        std::string kind;      // "guest" or "linked"
        int state = 0;         // 0 active, 1 withdrawing (restorable), 2 withdrawn for good
    };
    std::vector<AccountInfo> Accounts();
    // The balance of a currency of the account with that open id (0 when none).
    int64_t Balance(std::string_view openId, std::string_view code);
    // Game-log entries of the account with that open id, oldest first, as JSON objects.
    std::vector<std::string> GameLogs(std::string_view openId);

  private:
    struct Caller {
        int64_t account = 0;
        // Set before Authorize by the balance reads, which a flagged account may still make
        // (they answer only its flag); Authorize then sets `flagged` instead of refusing.
        bool mayBeFlagged = false;
        bool flagged = false;
    };
    std::optional<Answer> Authorize(std::string_view session, Caller& caller);
    Answer OpenSession(int64_t account, std::string_view linkedType, std::string_view linkedId);
    // The active account behind a guest-device or link binding (none: make one), or the
    // refusal of an account whose withdrawal period is running.
    std::optional<Answer> FindBound(bool guestDevice, const std::string& keyHash,
                                    std::optional<int64_t>& account);
    // Signs in the account bound to the key, making and binding one on first use, in one
    // transaction.
    Answer SignInBound(bool guestDevice, const std::string& keyHash, std::string_view kind,
                       std::string_view linkedType, std::string_view linkedId);
    int64_t CreateAccount(std::string_view kind);
    void Finalize(int64_t account);
    bool IsFlagged(int64_t account);
    std::string BlockKey(int64_t account);
    std::optional<Answer> CheckItems(const std::vector<ItemModel>& items, bool charge);
    int64_t BalanceOf(int64_t account, std::string_view code);
    void SetBalance(int64_t account, std::string_view code, int64_t amount);
    void CreateSchema();
    void Seed(const std::string& path);

    BackendOptions options_;
    IdentityVerifier* identity_;
    std::unique_ptr<SqliteDb> db_;
    // One queued test control: an answer given instead of carrying the request out, a request
    // carried out whose answer is replaced, or a request let through.
    struct Injected {
        enum class Kind { Instead, AfterCarrying, Pass } kind;
        Answer answer;
    };
    bool lost_ = false;  // the database lost the accounts the device signed in to
    std::map<std::string, std::deque<Injected>, std::less<>> injected_;
};

}  // namespace services

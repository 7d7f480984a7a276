/*
 * Carries out the game's backend requests against one SQLite database on the device: accounts and
 * sessions, storage, currencies, leaderboards, mails, coupons and game logs. Carry wraps a request
 * in a transaction and applies queued test outcomes. Sign-ins go through FindBound and
 * OpenSession; the other groups of requests start with Authorize, which turns a session token into
 * an account id. Writing requests open their own transaction and return before Commit when they
 * refuse. The constructor makes the schema and applies the seed file once, when the database has
 * no accounts table.
 */
#include "services/LocalBackend.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Utf8.h"
#include "services/Crypto.h"
#include "services/IdentityVerifier.h"
#include "services/SqliteDb.h"

namespace services {
namespace {

using nlohmann::json;
namespace ec = ErrorCode;

constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kMsPerHour = 3600000;
// An unnamed account holds NULL in the nickname column; this text exists only in answers and
// views. NicknamePut and Seed refuse it as a real name, so a reader can tell the two apart.
constexpr std::string_view kUnnamed = "unknown";

int64_t NowMs() {
    return engine::DeviceClock::UtcNowMs();
}

// Every secret or identifying value is kept as a hash with its own domain, so the same text
// hashes differently as a session token and as a device id.
std::string Hash(std::string_view domain, std::string_view value) {
    std::string s(domain);
    s += '|';
    s += value;
    return crypto::Sha256Hex(s);
}

// Exactly two characters, each an upper-case ASCII letter or a digit: "A1" passes, while "a1" and
// "A12" are refused.
bool IsCurrencyCode(std::string_view code) {
    return code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// The lambda takes an unsigned char because toupper has undefined behaviour for negative values
// other than EOF.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Limits a 64-bit count or duration to the int range instead of letting the cast wrap:
// 3,000,000,000 becomes 2,147,483,647.
int ClampInt32(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// The longest nickname a player can choose, in UTF-16 units as the nickname window's input
// field counts them.
constexpr size_t kNicknameMaxUnits = 15;
// What an account deletion adds to a nickname to move it aside ("bob_legacy", "bob_legacy_0").
constexpr std::string_view kLegacySuffix = "_legacy";
// Bounds the stored length: a moved name has at most 15 units, then "_legacy", then "_" and nine
// digits.
constexpr size_t kLegacyCounterMaxDigits = 9;

// A name a player can choose: valid UTF-8 of 1 to 15 UTF-16 units, no control character.
bool IsChosenNickname(std::string_view name) {
    const std::u32string cps = engine::render::utf8::Decode(name);
    // Malformed bytes decode to U+FFFD and so do not encode back to themselves.
    if (cps.empty() || engine::render::utf8::Encode(cps) != name) return false;
    // A character outside the basic plane takes two UTF-16 units, so seven emoji of one code point
    // each fit (14 units) and eight do not (16).
    if (engine::render::utf8::Utf16Length(cps) > kNicknameMaxUnits) return false;
    return std::none_of(cps.begin(), cps.end(),
                        [](char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); });
}

// The nicknames the backend stores: a chosen name, or one that an account deletion moved
// aside (a chosen name, "_legacy", then maybe "_" and a counter). "unknown", the mark of an
// unnamed account, is refused apart (as taken).
bool IsStorableNickname(std::string_view name) {
    if (IsChosenNickname(name)) return true;
    std::string_view moved = name;
    // Strips the optional counter first, then the suffix. "bob_legacy_0" loses "_0" and then
    // "_legacy", leaving "bob" to be checked as a chosen name. For "abcdefghijklmno_legacy" the
    // text after the last underscore is "legacy", which is no number, so only the suffix goes.
    // Short names such as "bob_12" never get here, since they already pass as chosen names.
    const size_t last = moved.rfind('_');
    const std::string_view counter = last == std::string_view::npos ? "" : moved.substr(last + 1);
    if (!counter.empty() && counter.size() <= kLegacyCounterMaxDigits &&
        std::all_of(counter.begin(), counter.end(), [](char c) { return c >= '0' && c <= '9'; }))
        moved = moved.substr(0, last);
    // The length test comes first because the subtraction below is unsigned and would wrap for a
    // text shorter than the suffix. It also refuses a bare suffix, which has no name in front of
    // it.
    if (moved.size() <= kLegacySuffix.size() ||
        moved.substr(moved.size() - kLegacySuffix.size()) != kLegacySuffix)
        return false;
    return IsChosenNickname(moved.substr(0, moved.size() - kLegacySuffix.size()));
}

// A refusal of a seed entry: which entry and why.
struct SeedError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The column accounts.state is 0 for an active account, 1 during a withdrawal period and 2 once
// Finalize has emptied it. SQLite's UNIQUE lets many rows hold a NULL nickname, so unnamed
// accounts do not collide. The leaderboard keys allow one row per account and table, and one owner
// per record name. The CHECK on balances makes the database itself refuse an amount outside 0 to
// 2147483647.
const char* kSchema = R"sql(
CREATE TABLE accounts(
  id INTEGER PRIMARY KEY,
  open_id TEXT NOT NULL UNIQUE,
  uuid TEXT NOT NULL UNIQUE,
  nickname TEXT UNIQUE,
  country TEXT NOT NULL,
  joined_ms INTEGER NOT NULL,
  kind TEXT NOT NULL,
  state INTEGER NOT NULL DEFAULT 0,
  withdraw_until_ms INTEGER,
  withdrawal_key_hash TEXT,
  current_session TEXT);
CREATE TABLE guest_devices(key_hash TEXT PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id));
CREATE TABLE links(key_hash TEXT PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id));
CREATE TABLE sessions(token_hash TEXT PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id));
CREATE TABLE storage(
  account_id INTEGER NOT NULL REFERENCES accounts(id), key TEXT NOT NULL, value TEXT NOT NULL,
  is_private INTEGER NOT NULL, PRIMARY KEY(account_id, key));
CREATE TABLE balances(
  account_id INTEGER NOT NULL REFERENCES accounts(id), code TEXT NOT NULL,
  amount INTEGER NOT NULL CHECK(amount >= 0 AND amount <= 2147483647), PRIMARY KEY(account_id, code));
CREATE TABLE leaderboard(
  table_code TEXT NOT NULL, account_id INTEGER NOT NULL REFERENCES accounts(id), record_id TEXT NOT NULL,
  score REAL NOT NULL, extra TEXT NOT NULL, seq INTEGER NOT NULL,
  PRIMARY KEY(table_code, account_id), UNIQUE(table_code, record_id));
CREATE TABLE mails(
  id INTEGER PRIMARY KEY, item_key TEXT NOT NULL UNIQUE, account_id INTEGER NOT NULL REFERENCES accounts(id),
  table_code TEXT NOT NULL, type TEXT NOT NULL, expires_ms INTEGER NOT NULL, items TEXT NOT NULL,
  messages TEXT NOT NULL, consumed INTEGER NOT NULL DEFAULT 0);
CREATE TABLE coupons(code TEXT PRIMARY KEY, items TEXT NOT NULL);
CREATE TABLE coupon_uses(
  code TEXT NOT NULL REFERENCES coupons(code), account_id INTEGER NOT NULL REFERENCES accounts(id),
  PRIMARY KEY(code, account_id));
CREATE TABLE game_logs(
  id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL, table_code TEXT NOT NULL, params TEXT NOT NULL,
  at_ms INTEGER NOT NULL);
)sql";

// The charges applied under a request id, per account; also made in a database made before
// grants carried request ids.
const char* kAppliedRequestsSchema = R"sql(
CREATE TABLE IF NOT EXISTS applied_requests(
  account_id INTEGER NOT NULL REFERENCES accounts(id), request_id TEXT NOT NULL, items TEXT NOT NULL,
  at_ms INTEGER NOT NULL, PRIMARY KEY(account_id, request_id));
)sql";

// A request id: 1 to 64 letters, digits, '-' and '_'.
bool IsRequestId(std::string_view id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

// The items of a charge in one comparable text: code and whole amount, in request order.
std::string ItemsText(const std::vector<ItemModel>& items) {
    // An item of code "A1" and amount 2.9 gives [["A1",2]]. The same items in another order, or
    // split differently, give a different text, and CurrencyCharge then treats the request id as
    // used for something else.
    json list = json::array();
    for (const auto& item : items)
        list.push_back({item.currency_code, static_cast<int64_t>(std::trunc(item.currency_amount))});
    return list.dump();
}

// The two tables that bind a sign-in to an account; the SQL is fixed per table.
enum class Binding { GuestDevice, Link };

// SQLite cannot bind a table name as a parameter, so each binding has a complete statement of its
// own.
const char* SelectBinding(Binding b) {
    return b == Binding::GuestDevice ? "SELECT account_id FROM guest_devices WHERE key_hash = ?"
                                     : "SELECT account_id FROM links WHERE key_hash = ?";
}
const char* InsertBinding(Binding b) {
    return b == Binding::GuestDevice ? "INSERT INTO guest_devices(key_hash, account_id) VALUES(?, ?)"
                                     : "INSERT INTO links(key_hash, account_id) VALUES(?, ?)";
}

}  // namespace

// Opens the database, makes or completes its tables and decides whether its data was lost. A
// SqliteError leaves as a runtime_error with a readable message, so construction fails rather than
// yielding a backend without a database. identity may be null: linked sign-ins are then refused,
// and a seed with a linked account is rejected.
LocalBackend::LocalBackend(BackendOptions options, IdentityVerifier* identity)
    : options_(std::move(options)), identity_(identity) {
    namespace fs = std::filesystem;
    const std::string path = (fs::path(options_.dataDir) / kFileName).string();
    try {
        db_ = std::make_unique<SqliteDb>(path);
        // The accounts table marks a database that was set up before. The inner block ends the
        // query's statement before the schema is touched.
        bool fresh = true;
        {
            SqliteDb::Statement s(
                *db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'accounts'");
            if (s.Step()) fresh = s.Int(0) == 0;
        }
        if (fresh) {
            // Schema and seed share one transaction, so an interruption in between cannot leave an
            // accounts table that would make the next start skip the rest. A rejected seed does
            // not stop the Commit: Seed undoes its own work and returns.
            SqliteDb::Transaction tx(*db_);
            CreateSchema();
            const std::string seed = (fs::path(options_.dataDir) / kSeedFileName).string();
            if (fs::exists(seed)) Seed(seed);
            tx.Commit();
        } else {
            // The statement uses IF NOT EXISTS, so running it at each start of an existing
            // database adds the table once and then changes nothing.
            db_->Exec(kAppliedRequestsSchema);
        }
        // Counted after seeding, so a seed that made an account also counts as data. Withdrawn and
        // finalized accounts keep their row, so deleting an account does not look like a lost
        // database.
        if (options_.signedInBefore) {
            SqliteDb::Statement s(*db_, "SELECT count(*) FROM accounts");
            lost_ = s.Step() && s.Int(0) == 0;
        }
    } catch (const SqliteError& e) {
        throw std::runtime_error(std::string("the backend stand-in cannot open its database: ") + e.what());
    }
    if (lost_)
        engine::LogError("Backend stand-in: " + path +
                         " holds no account, yet this device signed in before; its data is lost, so every "
                         "request is refused (" +
                         std::string(ec::kNoAccount) + ") instead of making a new account");
}

// Defined here, where SqliteDb is a complete type, as deleting db_ through its unique_ptr
// requires.
LocalBackend::~LocalBackend() = default;

void LocalBackend::CreateSchema() {
    db_->Exec(kSchema);
    db_->Exec(kAppliedRequestsSchema);
}

// Runs one request under the test controls. A refusal returned by the request is a normal answer
// and is committed like a success; FindBound relies on this for the withdrawal key it stores. An
// exception skips the Commit, is logged with the call's name and becomes a kStorage refusal, so it
// does not reach the caller.
Answer LocalBackend::Carry(std::string_view call, const std::function<Answer()>& request) {
    std::optional<Injected> control;
    // At most one queued control is used per request. The call's own queue goes before the "*"
    // queue, which is left untouched when the first one had an entry.
    for (std::string_view key : {call, std::string_view("*")}) {
        auto it = injected_.find(key);
        if (it != injected_.end() && !it->second.empty()) {
            control = std::move(it->second.front());
            it->second.pop_front();
            break;
        }
    }
    // This outcome replaces the request entirely: nothing is read or written. It also comes before
    // the lost-data refusal, so a test can set any answer even then.
    if (control && control->kind == Injected::Kind::Instead) return control->answer;
    if (lost_) return Answer::Refused(ec::kNoAccount);
    Answer answer;
    try {
        // One request, one transaction: its reads see one state, and a refusal that rolled
        // its own changes back leaves nothing behind.
        SqliteDb::Transaction tx(*db_);
        answer = request();
        tx.Commit();
    } catch (const std::exception& e) {
        engine::LogError("Backend stand-in: " + std::string(call) + " failed: " + e.what());
        return Answer::Refused(ec::kStorage);
    }
    // The request has run and its changes are committed; only its answer is replaced. The caller
    // sees a failure although, for example, a charge was applied.
    if (control && control->kind == Injected::Kind::AfterCarrying) return control->answer;
    return answer;
}

// Queues the refusal once for each of the next `times` requests named `call`, or for any request
// with "*". Zero or a negative count queues nothing.
void LocalBackend::RefuseNext(std::string call, std::string code, int times) {
    for (int i = 0; i < times; ++i)
        injected_[call].push_back({Injected::Kind::Instead, Answer::Refused(code)});
}

// Like RefuseNext the request is not run, but the caller gets a fault with this message instead of
// a refusal code.
void LocalBackend::FaultNext(std::string call, std::string message, int times) {
    for (int i = 0; i < times; ++i)
        injected_[call].push_back({Injected::Kind::Instead, Answer::Fault(message)});
}

// Simulates an answer lost on the way back: the request takes full effect and the caller gets the
// fault. Repeating CurrencyCharge with the same request id after this shows that the items are not
// granted twice.
void LocalBackend::LoseAnswerNext(std::string call, std::string message, int times) {
    for (int i = 0; i < times; ++i)
        injected_[call].push_back({Injected::Kind::AfterCarrying, Answer::Fault(message)});
}

// Queues entries that change nothing but use up a turn, which places a later control further on.
// PassNext with 2 followed by FaultNext with 1 lets two requests through and fails the third. As
// the call's own queue goes first, a pass also shields that request from a "*" entry.
void LocalBackend::PassNext(std::string call, int times) {
    for (int i = 0; i < times; ++i) injected_[call].push_back({Injected::Kind::Pass, Answer{}});
}

// ---- accounts and sessions ----------------------------------------------------------------

bool LocalBackend::IsFlagged(int64_t account) {
    // The flag is an ordinary balance row under a reserved code; an account without that row reads
    // as 0 and is not flagged.
    return BalanceOf(account, kAccountFlagCode) > 0;
}

std::string LocalBackend::BlockKey(int64_t account) {
    // A reference the player can quote to support; it reveals nothing of the account.
    SqliteDb::Statement s(*db_, "SELECT uuid FROM accounts WHERE id = ?");
    s.BindAll(account);
    std::string uuid = s.Step() ? s.Text(0) : std::string();
    // Derived from the uuid, so an account gets the same reference at each refusal: "BLK-" and the
    // first 12 hex digits of the hash in upper case.
    return "BLK-" + Upper(Hash("block", uuid).substr(0, 12));
}

// Returns nothing when the request may go on, with the account id in `caller`; otherwise the
// refusal to pass on. An unknown token, a replaced session and an account that is not active all
// give kNoSession, so the caller cannot tell them apart. A request that also serves flagged
// accounts must set mayBeFlagged before this call.
std::optional<Answer> LocalBackend::Authorize(std::string_view session, Caller& caller) {
    if (session.empty()) return Answer::Refused(ec::kNoSession);
    const std::string tokenHash = Hash("session", session);
    SqliteDb::Statement s(*db_,
                          "SELECT s.account_id, a.state, a.current_session FROM sessions s "
                          "JOIN accounts a ON a.id = s.account_id WHERE s.token_hash = ?");
    s.BindAll(tokenHash);
    // Only the account's newest session acts on it: a sign-in anywhere ends every older one.
    if (!s.Step() || s.Int(1) != 0 || s.IsNull(2) || s.Text(2) != tokenHash)
        return Answer::Refused(ec::kNoSession);
    caller.account = s.Int(0);
    // Filled in even when the flagged account is let through, because CurrencyAll and CurrencyGet
    // narrow their answer by it.
    caller.flagged = IsFlagged(caller.account);
    if (caller.flagged && !caller.mayBeFlagged)
        return Answer::Refused(ec::kBlocked, {{"BlockKey", BlockKey(caller.account)}});
    return std::nullopt;
}

// Makes an active account with fresh random ids and returns its row id. It has no nickname,
// binding or session yet; the caller adds the binding in the same transaction, or no sign-in could
// find the account. Should an id already exist, both are drawn again, and the 22nd collision in a
// row throws.
int64_t LocalBackend::CreateAccount(std::string_view kind) {
    for (int attempt = 0;; ++attempt) {
        // Five random bytes give ten hex digits, so an open id is "QM" and ten upper-case digits.
        std::string openId = "QM" + Upper(crypto::RandomToken("", 5));
        std::string hex = crypto::RandomToken("", 16);
        // Cuts the 32 hex digits into the usual 8-4-4-4-12 groups; substr(20) takes the last
        // twelve.
        std::string uuid = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                           hex.substr(16, 4) + "-" + hex.substr(20);
        SqliteDb::Statement exists(*db_, "SELECT 1 FROM accounts WHERE open_id = ? OR uuid = ?");
        exists.BindAll(openId, uuid);
        if (exists.Step()) {
            if (attempt > 20) throw std::runtime_error("cannot make a unique open id");
            continue;
        }
        db_->Run("INSERT INTO accounts(open_id, uuid, country, joined_ms, kind) VALUES(?, ?, ?, ?, ?)",
                 openId, uuid, options_.country, NowMs(), kind);
        return db_->LastInsertId();
    }
}

// Empties an account for good. Its row stays with state 2, and its game logs stay too, so both can
// still be listed. Removing the bindings lets the same device or linked user start a new account.
// The steps belong together, so the callers run them inside a transaction.
void LocalBackend::Finalize(int64_t account) {
    for (const char* sql :
         {"DELETE FROM sessions WHERE account_id = ?", "DELETE FROM guest_devices WHERE account_id = ?",
          "DELETE FROM links WHERE account_id = ?", "DELETE FROM storage WHERE account_id = ?",
          "DELETE FROM balances WHERE account_id = ?", "DELETE FROM leaderboard WHERE account_id = ?",
          "DELETE FROM mails WHERE account_id = ?", "DELETE FROM coupon_uses WHERE account_id = ?",
          "DELETE FROM applied_requests WHERE account_id = ?"})
        db_->Run(sql, account);
    // Setting the nickname to NULL frees the name for others, since the unique column would
    // otherwise keep it taken.
    db_->Run(
        "UPDATE accounts SET state = 2, nickname = NULL, current_session = NULL, withdrawal_key_hash = NULL, "
        "withdraw_until_ms = NULL WHERE id = ?",
        account);
}

// Ends the account's older sessions, opens a new one and builds the sign-in answer. The raw token
// appears only in that answer, because the database gets its hash. The caller must hold a
// transaction: the delete, insert and update have to take effect together, or the account could be
// left without a usable session.
Answer LocalBackend::OpenSession(int64_t account, std::string_view linkedType, std::string_view linkedId) {
    // A flagged account signs in too: the game reads its flag and stops at its own gate.
    const std::string token = crypto::RandomToken("zat-");
    // No call refreshes a session, so the refresh token is handed out and not kept.
    const std::string refresh = crypto::RandomToken("zrt-");
    const std::string tokenHash = Hash("session", token);
    // The older sessions of the account end here; their tokens are refused from now on.
    db_->Run("DELETE FROM sessions WHERE account_id = ?", account);
    db_->Run("INSERT INTO sessions(token_hash, account_id) VALUES(?, ?)", tokenHash, account);
    // Authorize and AliveCheck compare this column with the token's hash, so it must hold exactly
    // the value inserted above.
    db_->Run("UPDATE accounts SET current_session = ? WHERE id = ?", tokenHash, account);

    SqliteDb::Statement s(*db_,
                          "SELECT open_id, uuid, nickname, country, joined_ms FROM accounts WHERE id = ?");
    s.BindAll(account);
    if (!s.Step()) throw std::runtime_error("the account vanished during its sign-in");
    json v = json::object();
    v["openID"] = s.Text(0);
    v["uuid"] = s.Text(1);
    v["nickname"] = s.IsNull(2) ? std::string(kUnnamed) : s.Text(2);
    v["country"] = s.Text(3);
    // Whole days since joining, rounded down: 36 hours give 1. The lower bound covers a device
    // clock that was set back before the joining time.
    v["joinPeriod"] = std::max<int64_t>(0, (NowMs() - s.Int(4)) / kMsPerDay);
    v["access_token"] = token;
    v["refresh_token"] = refresh;
    v["linkedID"] = std::string(linkedId);
    v["linkedType"] = std::string(linkedType);
    v["timezone"] = options_.timezone;
    v["offset"] = options_.offsetMinutes;
    return Answer::Success(std::move(v));
}

// Looks up the account behind a device or link hash, with three outcomes. A refusal means a
// withdrawal period is running. No refusal with `account` set means it may sign in. No refusal
// with `account` empty means the caller has to make a new one, either because no binding exists or
// because the old account was just finalized.
std::optional<Answer> LocalBackend::FindBound(bool guestDevice, const std::string& keyHash,
                                              std::optional<int64_t>& account) {
    const Binding binding = guestDevice ? Binding::GuestDevice : Binding::Link;
    account.reset();
    {
        SqliteDb::Statement s(*db_, SelectBinding(binding));
        s.BindAll(keyHash);
        if (s.Step()) account = s.Int(0);
    }
    if (!account) return std::nullopt;
    SqliteDb::Statement s(*db_, "SELECT state, withdraw_until_ms FROM accounts WHERE id = ?");
    s.BindAll(*account);
    s.Step();
    const int state = static_cast<int>(s.Int(0));
    // A missing end time becomes 0, which counts as already over in the test below.
    const int64_t until = s.IsNull(1) ? 0 : s.Int(1);
    if (state == 1 && NowMs() < until) {
        // Each refusal hands out a fresh key; only the newest one restores the account.
        std::string key = crypto::RandomToken("wdk-", 16);
        db_->Run("UPDATE accounts SET withdrawal_key_hash = ? WHERE id = ?", Hash("withdrawal", key),
                 *account);
        return Answer::Refused(ec::kWithdrawn, {{"WithdrawalKey", key}});
    }
    // Reached for state 1 with its period over, and for state 2. Finalize also removes the binding
    // row, so the caller can insert the same key hash for the new account without a primary key
    // conflict.
    if (state != 0) {
        // The withdrawal period is over: the account goes for good and a new one is made.
        Finalize(*account);
        account.reset();
    }
    return std::nullopt;
}

// The common path of guest and linked sign-ins: find the bound account, make one when there is
// none, and open its session. Account, binding and session are committed together, so a failure
// halfway leaves no account that nobody can reach.
Answer LocalBackend::SignInBound(bool guestDevice, const std::string& keyHash, std::string_view kind,
                                 std::string_view linkedType, std::string_view linkedId) {
    SqliteDb::Transaction tx(*db_);
    std::optional<int64_t> account;
    if (auto refused = FindBound(guestDevice, keyHash, account)) {
        // The refusal is committed on purpose: FindBound has just stored the hash of the
        // withdrawal key it hands out, and without the Commit WithDrawalRestore would not
        // recognise that key.
        tx.Commit();
        return *refused;
    }
    if (!account) {
        account = CreateAccount(kind);
        db_->Run(InsertBinding(guestDevice ? Binding::GuestDevice : Binding::Link), keyHash, *account);
    }
    Answer a = OpenSession(*account, linkedType, linkedId);
    tx.Commit();
    return a;
}

// The device id is hashed under the domain "device", the same one Seed uses, so a seeded guest
// account is found by its plain device id.
Answer LocalBackend::GuestSignIn(std::string_view deviceId) {
    if (deviceId.empty()) return Answer::Refused(ec::kBadRequest);
    return SignInBound(true, Hash("device", deviceId), "guest", "guest", "");
}

// Checks the request's form first and the ID token second; without an identity service each token
// is refused. The account is bound to the uid and not to the token, so a later sign-in with a
// fresh token reaches the same account.
Answer LocalBackend::CustomLink(std::string_view uid, std::string_view idToken, std::string_view linkType) {
    if (uid.empty() || linkType != Configure::PN_ACCOUNT_LINK) return Answer::Refused(ec::kBadRequest);
    if (idToken.empty() || !identity_ || !identity_->VerifyIdToken(idToken, uid))
        return Answer::Refused(ec::kTokenRefused);
    // The linked id in the answer is the start of a hash under another domain, so it repeats
    // across sign-ins without being a piece of the stored binding key.
    return SignInBound(false, Hash("link", uid), "linked", Configure::PN_ACCOUNT_LINK,
                       Hash("linked-id", uid).substr(0, 16));
}

// With 0 hours the account is finalized at once. Otherwise it enters state 1 and keeps its data
// until the period ends; a period of 24 sets the end 86,400,000 ms from now. Either way its
// sessions end, so the token used for this call stops working.
Answer LocalBackend::WithDrawal(std::string_view session, int periodHours) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (periodHours < 0) return Answer::Refused(ec::kBadRequest);
    SqliteDb::Transaction tx(*db_);
    if (periodHours == 0) {
        Finalize(c.account);
    } else {
        db_->Run("DELETE FROM sessions WHERE account_id = ?", c.account);
        // No withdrawal key exists yet after this. The next sign-in on the same device or link is
        // refused by FindBound, which makes a key and hands it out.
        db_->Run(
            "UPDATE accounts SET state = 1, withdraw_until_ms = ?, withdrawal_key_hash = NULL, "
            "current_session = NULL "
            "WHERE id = ?",
            NowMs() + static_cast<int64_t>(periodHours) * kMsPerHour, c.account);
    }
    tx.Commit();
    return Answer::Success(json::object());
}

// Takes an account back during its withdrawal period, identified by the key alone because its
// sessions are gone. Clearing the key's hash makes the key work once. No session is opened here,
// so the player still has to sign in again.
Answer LocalBackend::WithDrawalRestore(std::string_view withdrawalKey) {
    if (withdrawalKey.empty()) return Answer::Refused(ec::kBadRequest);
    SqliteDb::Transaction tx(*db_);
    SqliteDb::Statement s(
        *db_,
        "SELECT id FROM accounts WHERE withdrawal_key_hash = ? AND state = 1 AND withdraw_until_ms > ?");
    s.BindAll(Hash("withdrawal", withdrawalKey), NowMs());
    // A wrong key, a replaced key and a period that is already over all end here with the same
    // answer.
    if (!s.Step()) return Answer::Refused(ec::kNotFound);
    db_->Run(
        "UPDATE accounts SET state = 0, withdraw_until_ms = NULL, withdrawal_key_hash = NULL WHERE id = ?",
        s.Int(0));
    tx.Commit();
    return Answer::Success({{"Status", "RESTORED"}});
}

// The caller's own nickname is reported as existing too, and so is "unknown", although no row
// holds it. Unlike NicknamePut, this does not check whether the name could be stored.
Answer LocalBackend::NicknameExists(std::string_view session, std::string_view nickname) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (nickname.empty()) return Answer::Refused(ec::kBadRequest);
    bool exists = nickname == kUnnamed;
    if (!exists) {
        SqliteDb::Statement s(*db_, "SELECT 1 FROM accounts WHERE nickname = ?");
        s.BindAll(nickname);
        exists = s.Step();
    }
    return Answer::Success({{"status", exists ? "EXISTS" : "NOT_EXISTS"}});
}

// Uniqueness is checked whatever the last argument says. The comparison is SQLite's default, byte
// by byte, so "Bob" and "bob" are two different names.
Answer LocalBackend::NicknamePut(std::string_view session, std::string_view nickname, bool /*checkExists*/) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    // "unknown" marks an account that was never named, so no account may bear it.
    if (nickname == kUnnamed) return Answer::Refused(ec::kNameTaken);
    if (!IsStorableNickname(nickname)) return Answer::Refused(ec::kBadRequest);
    SqliteDb::Transaction tx(*db_);
    SqliteDb::Statement s(*db_, "SELECT id FROM accounts WHERE nickname = ?");
    s.BindAll(nickname);
    // Putting one's own current name again is allowed. Finding another owner here gives a clear
    // refusal, where the UPDATE would break the UNIQUE rule and raise an error instead.
    if (s.Step() && s.Int(0) != c.account) return Answer::Refused(ec::kNameTaken);
    db_->Run("UPDATE accounts SET nickname = ? WHERE id = ?", nickname, c.account);
    tx.Commit();
    return Answer::Success({{"nickname", std::string(nickname)}});
}

Answer LocalBackend::NicknameGet(std::string_view session) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    SqliteDb::Statement s(*db_, "SELECT nickname FROM accounts WHERE id = ?");
    s.BindAll(c.account);
    s.Step();
    // NULL means the account was never named.
    return Answer::Success({{"nickname", s.IsNull(0) ? std::string(kUnnamed) : s.Text(0)}});
}

// Answers success with true or false rather than refusing, so an empty or unknown token simply
// reads as not alive. The flag is not looked at: a flagged account with its newest session is
// alive here, although Authorize may refuse its requests.
Answer LocalBackend::AliveCheck(std::string_view session) {
    const std::string tokenHash = Hash("session", session);
    SqliteDb::Statement s(*db_,
                          "SELECT a.current_session FROM sessions s JOIN accounts a ON a.id = s.account_id "
                          "WHERE s.token_hash = ?");
    s.BindAll(tokenHash);
    bool alive = s.Step() && !s.IsNull(0) && s.Text(0) == tokenHash;
    return Answer::Success({{"alive", alive}});
}

// Removing the session row is enough: Authorize and AliveCheck join through it, so the hash left
// in current_session no longer matches anything. An unknown token deletes nothing. Errors are
// logged and swallowed, as there is no answer to carry them.
void LocalBackend::EndSession(std::string_view session) {
    if (session.empty()) return;
    try {
        db_->Run("DELETE FROM sessions WHERE token_hash = ?", Hash("session", session));
    } catch (const std::exception& e) {
        engine::LogError(std::string("Backend stand-in: ending a session failed: ") + e.what());
    }
}

// ---- cloud storage ------------------------------------------------------------------------

Answer LocalBackend::StorageSave(std::string_view session, std::string_view key, std::string_view value,
                                 bool isPrivate) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (key.empty()) return Answer::Refused(ec::kBadRequest);
    SqliteDb::Transaction tx(*db_);
    // Saving under an existing key replaces both the value and the private flag, so a key never
    // has two rows for one account.
    db_->Run(
        "INSERT INTO storage(account_id, key, value, is_private) VALUES(?, ?, ?, ?) "
        "ON CONFLICT(account_id, key) DO UPDATE SET value = excluded.value, is_private = excluded.is_private",
        c.account, key, value, isPrivate ? 1 : 0);
    tx.Commit();
    return Answer::Success({{"StorageKey", std::string(key)}});
}

// A key that was never saved is a success without "StorageValue", while a saved empty text returns
// the field with an empty value. The caller has to test for the field to tell the two apart.
Answer LocalBackend::StorageLoad(std::string_view session, std::string_view key) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (key.empty()) return Answer::Refused(ec::kBadRequest);
    SqliteDb::Statement s(*db_, "SELECT value FROM storage WHERE account_id = ? AND key = ?");
    s.BindAll(c.account, key);
    json v = {{"StorageKey", std::string(key)}};
    if (s.Step()) v["StorageValue"] = s.Text(0);
    return Answer::Success(std::move(v));
}

// Deleting a key that does not exist succeeds as well, so a repeated request gets the same answer
// as the first.
Answer LocalBackend::StorageDelete(std::string_view session, std::string_view key) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (key.empty()) return Answer::Refused(ec::kBadRequest);
    SqliteDb::Transaction tx(*db_);
    db_->Run("DELETE FROM storage WHERE account_id = ? AND key = ?", c.account, key);
    tx.Commit();
    return Answer::Success({{"StorageKey", std::string(key)}});
}

// ---- currencies ---------------------------------------------------------------------------

int64_t LocalBackend::BalanceOf(int64_t account, std::string_view code) {
    // A code the account never held has no row and counts as 0.
    SqliteDb::Statement s(*db_, "SELECT amount FROM balances WHERE account_id = ? AND code = ?");
    s.BindAll(account, code);
    return s.Step() ? s.Int(0) : 0;
}

// Stores an absolute amount, not a difference. The caller makes sure it lies between 0 and
// 2147483647, since the table's CHECK raises an error for anything else, and does its reading and
// writing in one transaction.
void LocalBackend::SetBalance(int64_t account, std::string_view code, int64_t amount) {
    db_->Run(
        "INSERT INTO balances(account_id, code, amount) VALUES(?, ?, ?) "
        "ON CONFLICT(account_id, code) DO UPDATE SET amount = excluded.amount",
        account, code, amount);
}

Answer LocalBackend::CurrencyAll(std::string_view session) {
    Caller c;
    // Must be set before Authorize, which would otherwise refuse a flagged account, and the game
    // could not read the flag.
    c.mayBeFlagged = true;
    if (auto refused = Authorize(session, c)) return *refused;
    // A flagged account learns its flag and nothing else.
    SqliteDb::Statement s(*db_,
                          "SELECT code, amount FROM balances WHERE account_id = ? AND (? = 0 OR code = ?) "
                          "ORDER BY code");
    // The middle value switches the filter: 0 makes the first condition true and lists all codes,
    // 1 leaves only the row of the flag code.
    s.BindAll(c.account, c.flagged ? 1 : 0, kAccountFlagCode);
    json items = json::array();
    while (s.Step()) items.push_back({{"currency", s.Text(0)}, {"amount", s.Int(1)}});
    return Answer::Success({{"items", std::move(items)}});
}

Answer LocalBackend::CurrencyGet(std::string_view session, std::string_view code) {
    Caller c;
    c.mayBeFlagged = true;
    if (auto refused = Authorize(session, c)) return *refused;
    // Comes before the form check, so a flagged account that asks for any other code, even a
    // malformed one, learns only that it is blocked.
    if (c.flagged && code != kAccountFlagCode)
        return Answer::Refused(ec::kBlocked, {{"BlockKey", BlockKey(c.account)}});
    // A well-formed code that the account never held is no error: it answers the amount 0.
    if (!IsCurrencyCode(code)) return Answer::Refused(ec::kBadRequest);
    return Answer::Success({{"currency", std::string(code)}, {"amount", BalanceOf(c.account, code)}});
}

// Takes a price from one balance. With a balance of 100, a price of 30 leaves 70, while a price of
// 120 is refused with kInsufficient and the 100 stays.
Answer LocalBackend::CurrencySubtract(std::string_view session, std::string_view code, int64_t price) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    // A negative price would raise the balance in the subtraction below, so only positive ones
    // pass.
    if (!IsCurrencyCode(code) || price <= 0) return Answer::Refused(ec::kBadRequest);
    if (code == kAccountFlagCode) return Answer::Refused(ec::kForbidden);
    SqliteDb::Transaction tx(*db_);
    int64_t balance = BalanceOf(c.account, code);
    if (balance < price) return Answer::Refused(ec::kInsufficient);
    SetBalance(c.account, code, balance - price);
    tx.Commit();
    return Answer::Success({{"currency", std::string(code)}, {"amount", balance - price}});
}

// Checks a whole list before anything is written; one bad item refuses all of it. A charge needs
// at least 1 of each item, while a put may also set 0.
std::optional<Answer> LocalBackend::CheckItems(const std::vector<ItemModel>& items, bool charge) {
    if (items.empty()) return Answer::Refused(ec::kBadRequest);
    for (const auto& item : items) {
        // The finite test has to come first, since converting NaN or infinity to an integer later
        // would be undefined.
        if (!IsCurrencyCode(item.currency_code) || !std::isfinite(item.currency_amount))
            return Answer::Refused(ec::kBadRequest);
        // The account flag is the operators' to set; no client may clear or raise it.
        if (item.currency_code == kAccountFlagCode) return Answer::Refused(ec::kForbidden);
        // Amounts count without their fraction. 0.9 becomes 0, which a charge refuses and a put
        // accepts; 2.9 counts as 2 in both.
        double whole = std::trunc(item.currency_amount);
        if (whole < (charge ? 1.0 : 0.0)) return Answer::Refused(ec::kBadRequest);
        if (whole > static_cast<double>(INT_MAX)) return Answer::Refused(ec::kOverflow);
    }
    return std::nullopt;
}

// Adds the items to the balances, at most once per request id. With an id, the first success is
// recorded, and a repeat with the same items answers success without adding anything. Without an
// id there is no such record, so each call adds the items again.
Answer LocalBackend::CurrencyCharge(std::string_view session, const std::vector<ItemModel>& items,
                                    std::string_view requestId) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (auto refused = CheckItems(items, true)) return *refused;
    if (!requestId.empty() && !IsRequestId(requestId)) return Answer::Refused(ec::kBadRequest);
    SqliteDb::Transaction tx(*db_);
    const std::string itemsText = ItemsText(items);
    if (!requestId.empty()) {
        SqliteDb::Statement s(*db_,
                              "SELECT items FROM applied_requests WHERE account_id = ? AND request_id = ?");
        s.BindAll(c.account, requestId);
        if (s.Step()) {
            // Applied before: the earlier success again, with the balances as they are now, so a
            // late repeat never winds a client's balances back.
            if (s.Text(0) != itemsText) return Answer::Refused(ec::kAlreadyUsed);
            // Lists each code once, in the order of its first appearance, which is also the shape
            // of the first answer.
            json out = json::array();
            std::set<std::string> seen;
            for (const auto& item : items)
                if (seen.insert(item.currency_code).second)
                    out.push_back({{"currency_code", item.currency_code},
                                   {"currency_amount", BalanceOf(c.account, item.currency_code)}});
            return Answer::Success({{"Items", std::move(out)}, {"Repeated", true}});
        }
    }
    // Sums are worked out here before a balance is written, so an overflow at the last item leaves
    // nothing half done. With 10 of a code, items of 5 and 7 give one entry of 22. The vector
    // keeps the request's order, which the map would sort.
    std::vector<std::string> order;
    std::map<std::string, int64_t> after;
    for (const auto& item : items) {
        auto it = after.find(item.currency_code);
        if (it == after.end()) {
            it = after.emplace(item.currency_code, BalanceOf(c.account, item.currency_code)).first;
            order.push_back(item.currency_code);
        }
        it->second += static_cast<int64_t>(std::trunc(item.currency_amount));
        // Tested after each addition. CheckItems limits an item to INT_MAX and the sum so far is
        // no larger, so the 64-bit addition itself cannot overflow.
        if (it->second > INT_MAX) return Answer::Refused(ec::kOverflow);
    }
    json out = json::array();
    for (const auto& code : order) {
        SetBalance(c.account, code, after[code]);
        out.push_back({{"currency_code", code}, {"currency_amount", after[code]}});
    }
    // Recorded in the same transaction as the balances. If the two were split, a failure in
    // between could grant the items again on a repeat or block a charge that never happened.
    if (!requestId.empty())
        db_->Run("INSERT INTO applied_requests(account_id, request_id, items, at_ms) VALUES(?, ?, ?, ?)",
                 c.account, requestId, itemsText, NowMs());
    tx.Commit();
    return Answer::Success({{"Items", std::move(out)}});
}

// Sets balances to the given amounts, whatever they were before; codes not in the list keep
// theirs. There is no request id, as repeating the same put gives the same result.
Answer LocalBackend::CurrencyPut(std::string_view session, const std::vector<ItemModel>& items) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (auto refused = CheckItems(items, false)) return *refused;
    SqliteDb::Transaction tx(*db_);
    std::vector<std::string> order;
    std::map<std::string, int64_t> after;
    // When a code appears twice, the last amount wins instead of being added: 5 and then 7 sets 7,
    // still listed once.
    for (const auto& item : items) {
        if (!after.count(item.currency_code)) order.push_back(item.currency_code);
        after[item.currency_code] = static_cast<int64_t>(std::trunc(item.currency_amount));
    }
    json out = json::array();
    for (const auto& code : order) {
        SetBalance(c.account, code, after[code]);
        out.push_back({{"currency_code", code}, {"currency_amount", after[code]}});
    }
    tx.Commit();
    return Answer::Success({{"Items", std::move(out)}});
}

// ---- leaderboards -------------------------------------------------------------------------

Answer LocalBackend::LeaderboardRecord(std::string_view session, std::string_view table,
                                       std::string_view recordId, double score, std::string_view extraData) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    // NaN or infinity would not compare or sort in a useful way against the stored scores, so only
    // finite ones pass.
    if (table.empty() || recordId.empty() || !std::isfinite(score)) return Answer::Refused(ec::kBadRequest);
    SqliteDb::Transaction tx(*db_);
    {
        // A record is named by its poster's own nickname, so nobody posts under another name.
        SqliteDb::Statement s(*db_, "SELECT nickname FROM accounts WHERE id = ?");
        s.BindAll(c.account);
        if (!s.Step() || s.IsNull(0) || s.Text(0) != recordId) return Answer::Refused(ec::kForbidden);
    }
    {
        SqliteDb::Statement s(*db_,
                              "SELECT account_id FROM leaderboard WHERE table_code = ? AND record_id = ?");
        // Another account's row can still carry this name, for instance when its owner has since
        // been renamed. The table allows a record name once, so the post is refused here rather
        // than failing on the UNIQUE rule.
        s.BindAll(table, recordId);
        if (s.Step() && s.Int(0) != c.account) return Answer::Refused(ec::kForbidden);
    }
    SqliteDb::Statement s(*db_, "SELECT score FROM leaderboard WHERE table_code = ? AND account_id = ?");
    s.BindAll(table, c.account);
    // One more than the highest number in all tables, or 1 when there is no row. Ranking puts the
    // lower number first among equal scores, so whoever reached a score earlier stays ahead.
    const char* nextSeq = "(SELECT COALESCE(MAX(seq), 0) + 1 FROM leaderboard)";
    if (!s.Step()) {
        db_->Run(std::string("INSERT INTO leaderboard(table_code, account_id, record_id, score, extra, seq) "
                             "VALUES(?, ?, ?, ?, ?, ") +
                     nextSeq + ")",
                 table, c.account, recordId, score, extraData);
    } else if (score > s.Real(0)) {
        // Only a strictly higher score gets here and takes a new sequence number. Posting an equal
        // score keeps the old number and extra data, so it does not cost the player the place
        // already held.
        db_->Run(std::string("UPDATE leaderboard SET record_id = ?, score = ?, extra = ?, seq = ") + nextSeq +
                     " WHERE table_code = ? AND account_id = ?",
                 recordId, score, extraData, table, c.account);
    } else {
        // The table keeps the best score; a lower one only carries the current name along.
        db_->Run("UPDATE leaderboard SET record_id = ? WHERE table_code = ? AND account_id = ?", recordId,
                 table, c.account);
    }
    tx.Commit();
    return Answer::Success(json::object());
}

// The range is zero-based and leaves out its end, while ranks start at 1. From 0 to 10 answers
// ranks 1 to 10, from 10 to 20 answers 11 to 20, and an equal start and end answers an empty list.
Answer LocalBackend::LeaderboardRange(std::string_view session, std::string_view table, int rangeStart,
                                      int rangeEnd) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (table.empty() || rangeStart < 0 || rangeEnd < rangeStart) return Answer::Refused(ec::kBadRequest);
    SqliteDb::Statement s(*db_,
                          "SELECT record_id, score, extra FROM leaderboard WHERE table_code = ? "
                          "ORDER BY score DESC, seq ASC LIMIT ? OFFSET ?");
    // The second value is a count and not the end position, because SQL's LIMIT takes the number
    // of rows.
    s.BindAll(table, rangeEnd - rangeStart, rangeStart);
    json items = json::array();
    int rank = rangeStart;
    while (s.Step())
        items.push_back({{"Rank", ++rank},
                         {"RotationCount", 0},
                         {"RecordId", s.Text(0)},
                         {"Score", s.Real(1)},
                         {"ExtraData", s.Text(2)}});
    return Answer::Success({{"Items", std::move(items)}});
}

Answer LocalBackend::LeaderboardShow(std::string_view session, std::string_view table,
                                     std::string_view recordId) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (table.empty() || recordId.empty()) return Answer::Refused(ec::kBadRequest);
    SqliteDb::Statement s(*db_,
                          "SELECT score, seq, extra FROM leaderboard WHERE table_code = ? AND record_id = ?");
    s.BindAll(table, recordId);
    if (!s.Step()) return Answer::Refused(ec::kNotFound);
    const double score = s.Real(0);
    // The rank is one more than the number of rows ahead, by the same order as LeaderboardRange.
    // With scores 90, 80 and 80 posted in that order, the last has one higher score and one
    // earlier equal score ahead of it and ranks third.
    SqliteDb::Statement r(
        *db_,
        "SELECT count(*) FROM leaderboard WHERE table_code = ? AND (score > ? OR (score = ? AND seq < ?))");
    r.BindAll(table, score, score, s.Int(1));
    r.Step();
    return Answer::Success({{"Rank", ClampInt32(r.Int(0) + 1)},
                            {"RotationCount", 0},
                            {"RecordId", std::string(recordId)},
                            {"Score", score},
                            {"ExtraData", s.Text(2)}});
}

Answer LocalBackend::LeaderboardDelete(std::string_view session, std::string_view table,
                                       std::string_view recordId) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (table.empty() || recordId.empty()) return Answer::Refused(ec::kBadRequest);
    SqliteDb::Transaction tx(*db_);
    SqliteDb::Statement s(*db_, "SELECT account_id FROM leaderboard WHERE table_code = ? AND record_id = ?");
    s.BindAll(table, recordId);
    // A record that is already gone counts as deleted, so a repeated request succeeds; only a row
    // of another account is refused.
    if (!s.Step()) return Answer::Success(json::object());
    if (s.Int(0) != c.account) return Answer::Refused(ec::kForbidden);
    db_->Run("DELETE FROM leaderboard WHERE table_code = ? AND account_id = ?", table, c.account);
    tx.Commit();
    return Answer::Success(json::object());
}

// ---- inbox --------------------------------------------------------------------------------

Answer LocalBackend::InboxCount(std::string_view session, std::string_view table) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (table.empty()) return Answer::Refused(ec::kBadRequest);
    // Uses the same conditions as InboxItems, so a count and a list taken at the same moment
    // agree.
    SqliteDb::Statement s(
        *db_,
        "SELECT count(*) FROM mails WHERE account_id = ? AND table_code = ? AND consumed = 0 "
        "AND expires_ms > ?");
    s.BindAll(c.account, table, NowMs());
    s.Step();
    return Answer::Success({{"Count", ClampInt32(s.Int(0))}});
}

Answer LocalBackend::InboxItems(std::string_view session, std::string_view table) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (table.empty()) return Answer::Refused(ec::kBadRequest);
    // Read once, so the filter and the remaining times use the same moment. A listed mail has more
    // than 0 ms left, and "ExpireSec" drops the fraction: 1500 ms gives 1, and 999 ms gives 0.
    const int64_t now = NowMs();
    SqliteDb::Statement s(
        *db_,
        "SELECT type, item_key, expires_ms, items, messages FROM mails WHERE account_id = ? "
        "AND table_code = ? AND consumed = 0 AND expires_ms > ? ORDER BY id");
    s.BindAll(c.account, table, now);
    json list = json::array();
    while (s.Step())
        list.push_back({{"Type", s.Text(0)},
                        {"ItemKey", s.Text(1)},
                        {"ExpireSec", ClampInt32((s.Int(2) - now) / 1000)},
                        {"Items", json::parse(s.Text(3))},
                        {"Messages", json::parse(s.Text(4))}});
    return Answer::Success({{"Items", std::move(list)}});
}

Answer LocalBackend::InboxShow(std::string_view session, std::string_view itemKey) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (itemKey.empty()) return Answer::Refused(ec::kBadRequest);
    // A consumed mail, an expired one and one of another account are all filtered out here and
    // read as not found.
    SqliteDb::Statement s(
        *db_,
        "SELECT items, messages FROM mails WHERE item_key = ? AND account_id = ? AND consumed = 0 "
        "AND expires_ms > ?");
    s.BindAll(itemKey, c.account, NowMs());
    if (!s.Step()) return Answer::Refused(ec::kNotFound);
    return Answer::Success({{"Items", json::parse(s.Text(0))}, {"Messages", json::parse(s.Text(1))}});
}

// Consumes all the given mails or none, and answers their items joined in the order of the keys.
// No balance changes here; the items are only handed to the caller.
Answer LocalBackend::InboxConsume(std::string_view session, const std::vector<std::string>& itemKeys) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    // An empty key or one given twice refuses the whole request before the database is touched.
    std::set<std::string> seen;
    for (const auto& k : itemKeys)
        if (k.empty() || !seen.insert(k).second) return Answer::Refused(ec::kBadRequest);
    if (itemKeys.empty()) return Answer::Refused(ec::kBadRequest);
    const int64_t now = NowMs();
    // A refusal inside the loop returns before Commit, so mails marked earlier in the same request
    // do not stay consumed.
    SqliteDb::Transaction tx(*db_);
    json consumed = json::array();
    for (const auto& key : itemKeys) {
        SqliteDb::Statement s(
            *db_, "SELECT id, consumed, expires_ms, items FROM mails WHERE item_key = ? AND account_id = ?");
        s.BindAll(key, c.account);
        // Another account's mail reads as missing: its key tells the caller nothing.
        if (!s.Step() || s.Int(2) <= now) return Answer::Refused(ec::kNotFound);
        if (s.Int(1) != 0) return Answer::Refused(ec::kAlreadyUsed);
        // The state change itself is the test: only one consume can turn 0 into 1.
        db_->Run("UPDATE mails SET consumed = 1 WHERE id = ? AND consumed = 0", s.Int(0));
        if (db_->Changes() != 1) return Answer::Refused(ec::kAlreadyUsed);
        // Each mail's list is flattened into the common one, so the answer does not show which
        // mail an item came from.
        for (auto& item : json::parse(s.Text(3))) consumed.push_back(item);
    }
    tx.Commit();
    return Answer::Success({{"Items", std::move(consumed)}});
}

// ---- coupons and game logs ----------------------------------------------------------------

Answer LocalBackend::CouponUse(std::string_view session, std::string_view couponCode) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (couponCode.empty()) return Answer::Refused(ec::kBadRequest);
    SqliteDb::Transaction tx(*db_);
    SqliteDb::Statement s(*db_, "SELECT items FROM coupons WHERE code = ?");
    s.BindAll(couponCode);
    if (!s.Step()) return Answer::Refused(ec::kNoCoupon);
    // The primary key of code and account is the once-per-account rule. A second use inserts
    // nothing, Changes() is then not 1, and no separate lookup is needed.
    db_->Run("INSERT OR IGNORE INTO coupon_uses(code, account_id) VALUES(?, ?)", couponCode, c.account);
    if (db_->Changes() != 1) return Answer::Refused(ec::kAlreadyUsed);
    // Parsed before the Commit, so item text that cannot be read raises an error while the use is
    // still undone. As with mails, the items are answered and no balance is changed.
    json items = json::parse(s.Text(0));
    tx.Commit();
    return Answer::Success({{"Items", std::move(items)}});
}

Answer LocalBackend::GameLogSave(std::string_view session, std::string_view table, const LogParams& params) {
    Caller c;
    if (auto refused = Authorize(session, c)) return *refused;
    if (table.empty()) return Answer::Refused(ec::kBadRequest);
    // The ordered object keeps the entries in the order they were given; a key that appears twice
    // keeps its first place and its last value.
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    for (const auto& [k, v] : params.entries) entry[k] = v;
    SqliteDb::Transaction tx(*db_);
    db_->Run("INSERT INTO game_logs(account_id, table_code, params, at_ms) VALUES(?, ?, ?, ?)", c.account,
             table, entry.dump(), NowMs());
    tx.Commit();
    return Answer::Success(json::object());
}

// ---- views --------------------------------------------------------------------------------

std::vector<LocalBackend::AccountInfo> LocalBackend::Accounts() {
    std::vector<AccountInfo> out;
    // Lists every account row in order of creation, including withdrawn ones and those already
    // emptied, which the state tells apart.
    SqliteDb::Statement s(*db_, "SELECT open_id, uuid, nickname, kind, state FROM accounts ORDER BY id");
    while (s.Step())
        out.push_back({s.Text(0), s.Text(1), s.IsNull(2) ? std::string(kUnnamed) : s.Text(2), s.Text(3),
                       static_cast<int>(s.Int(4))});
    return out;
}

// Reads by open id without a session or flag check. An unknown open id and a code never held both
// give 0.
int64_t LocalBackend::Balance(std::string_view openId, std::string_view code) {
    SqliteDb::Statement s(*db_,
                          "SELECT b.amount FROM balances b JOIN accounts a ON a.id = b.account_id "
                          "WHERE a.open_id = ? AND b.code = ?");
    s.BindAll(openId, code);
    return s.Step() ? s.Int(0) : 0;
}

std::vector<std::string> LocalBackend::GameLogs(std::string_view openId) {
    std::vector<std::string> out;
    // Oldest entry first. Finalize leaves the account row and its logs in place, so the logs of an
    // emptied account are still found.
    SqliteDb::Statement s(*db_,
                          "SELECT g.params FROM game_logs g JOIN accounts a ON a.id = g.account_id "
                          "WHERE a.open_id = ? ORDER BY g.id");
    s.BindAll(openId);
    while (s.Step()) out.push_back(s.Text(0));
    return out;
}

// ---- seeding ------------------------------------------------------------------------------

namespace {

// Returns a reference into `obj`, so the parsed document has to outlive it. A value that is no
// object has no members and is reported as missing the key. `where` names the entry in the error
// text, such as "accounts[0]".
const json& Member(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) throw SeedError(where + ": '" + key + "' is missing");
    return *it;
}

std::string TextOf(const json& v, const std::string& where) {
    if (!v.is_string()) throw SeedError(where + " must be a text");
    return v.get<std::string>();
}

// Accepts JSON integers only, so 5 passes and 5.0 does not, and then checks the range, both ends
// included.
int64_t WholeOf(const json& v, const std::string& where, int64_t min, int64_t max) {
    if (!v.is_number_integer() && !v.is_number_unsigned()) throw SeedError(where + " must be a whole number");
    // An unsigned value above the int64 range is cut to INT64_MAX first. A plain cast could turn
    // it negative, and the error would then come from a meaningless number.
    int64_t n = v.is_number_unsigned()
                    ? static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), INT64_MAX))
                    : v.get<int64_t>();
    if (n < min || n > max)
        throw SeedError(where + " must lie between " + std::to_string(min) + " and " + std::to_string(max));
    return n;
}

// Rewrites a seed's item list into the form stored with mails and coupons, or throws for the first
// bad entry. Mails ask for whole counts; coupons may hold fractions, so 2.5 is kept as 2.5 for a
// coupon and refused for a mail.
json ItemList(const json& items, const std::string& where, bool wholeCounts) {
    if (!items.is_array()) throw SeedError(where + " must be a list");
    json out = json::array();
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const json& code = Member(items[i], "item_code", at);
        // A code written as a number is stored as text, so 5 and "5" mean the same item.
        std::string text =
            code.is_number_integer() ? std::to_string(code.get<int64_t>()) : TextOf(code, at + ".item_code");
        const json& count = Member(items[i], "item_count", at);
        if (!count.is_number()) throw SeedError(at + ".item_count must be a number");
        if (wholeCounts) {
            out.push_back(
                {{"item_code", text}, {"item_count", WholeOf(count, at + ".item_count", 0, INT_MAX)}});
            continue;
        }
        // A count that is not whole is granted truncated; none may take or overflow a balance.
        const double amount = count.get<double>();
        if (!(amount >= 0 && amount <= static_cast<double>(INT_MAX)))
            throw SeedError(at + ".item_count must lie between 0 and " + std::to_string(INT_MAX));
        out.push_back({{"item_code", text}, {"item_count", amount}});
    }
    return out;
}

}  // namespace

// Fills a new database from the seed file. Text that is not JSON is logged and skipped; otherwise
// one wrong entry undoes the whole seed, and the message names that entry. This runs only on the
// start that makes the schema, so later edits to the file do not change an existing database.
void LocalBackend::Seed(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    json seed;
    try {
        seed = json::parse(text.str());
    } catch (const json::parse_error& e) {
        engine::LogError(std::string(kSeedFileName) + " is not valid JSON (" + e.what() +
                         "); the backend starts without it");
        return;
    }
    // The constructor's transaction is already open and holds the new tables. The savepoint lets a
    // failed seed be undone without losing them.
    db_->Exec("SAVEPOINT seed");
    try {
        if (!seed.is_object()) throw SeedError("the file must hold one JSON object");
        // Maps the ids used inside the seed file to account rows. They are not stored; mails and
        // leaderboard rows use them to name their account.
        std::map<std::string, int64_t> handles;
        // A missing list counts as an empty one, here and for the other sections, so a seed may
        // hold just the parts it needs.
        const json accounts = seed.value("accounts", json::array());
        if (!accounts.is_array()) throw SeedError("'accounts' must be a list");
        for (size_t i = 0; i < accounts.size(); ++i) {
            const std::string at = "accounts[" + std::to_string(i) + "]";
            const json& a = accounts[i];
            if (!a.is_object()) throw SeedError(at + " must be an object");
            const std::string handle = TextOf(Member(a, "id", at), at + ".id");
            if (handles.count(handle)) throw SeedError(at + ".id '" + handle + "' is used twice");
            const bool guest = a.contains("guest_device");
            // True when both keys are present and also when neither is, so one comparison refuses
            // both cases.
            if (guest == a.contains("linked"))
                throw SeedError(at + " needs exactly one of 'guest_device' and 'linked'");
            int64_t id = CreateAccount(guest ? "guest" : "linked");
            handles[handle] = id;
            if (guest) {
                std::string device = TextOf(a["guest_device"], at + ".guest_device");
                if (device.empty()) throw SeedError(at + ".guest_device must not be empty");
                db_->Run(InsertBinding(Binding::GuestDevice), Hash("device", device), id);
            } else {
                const json& l = a["linked"];
                std::string provider = TextOf(Member(l, "provider", at + ".linked"), at + ".linked.provider");
                std::string email = TextOf(Member(l, "email", at + ".linked"), at + ".linked.email");
                // The identity service translates the test account into its uid. Hashing that uid
                // just as CustomLink does lets the player's first linked sign-in find this
                // account.
                std::optional<std::string> uid = identity_ ? identity_->UidOf(provider, email) : std::nullopt;
                if (!uid)
                    throw SeedError(at + ".linked: the identity service has no " + provider +
                                    " test account " + email);
                db_->Run(InsertBinding(Binding::Link), Hash("link", *uid), id);
            }
            if (a.contains("open_id")) {
                // Replaces the random open id from CreateAccount with a fixed one. The lookup
                // before the update gives an error that names the entry, where the UNIQUE rule
                // would only give a database error.
                std::string openId = TextOf(a["open_id"], at + ".open_id");
                if (openId.empty()) throw SeedError(at + ".open_id must not be empty");
                SqliteDb::Statement s(*db_, "SELECT 1 FROM accounts WHERE open_id = ?");
                s.BindAll(openId);
                if (s.Step()) throw SeedError(at + ".open_id is used twice");
                db_->Run("UPDATE accounts SET open_id = ? WHERE id = ?", openId, id);
            }
            if (a.contains("nickname")) {
                std::string nick = TextOf(a["nickname"], at + ".nickname");
                // The same rule as in NicknamePut, so a name moved aside by an account deletion
                // can be seeded too.
                if (nick == kUnnamed || !IsStorableNickname(nick))
                    throw SeedError(
                        at + ".nickname must be a name of 1 to 15 characters without control characters");
                SqliteDb::Statement s(*db_, "SELECT 1 FROM accounts WHERE nickname = ?");
                s.BindAll(nick);
                if (s.Step()) throw SeedError(at + ".nickname '" + nick + "' is used twice");
                db_->Run("UPDATE accounts SET nickname = ? WHERE id = ?", nick, id);
            }
            if (a.contains("country"))
                db_->Run("UPDATE accounts SET country = ? WHERE id = ?",
                         TextOf(a["country"], at + ".country"), id);
            // Counted back from the moment of seeding: 3 days set the joining time 259,200,000 ms
            // before now.
            if (a.contains("joined_days_ago"))
                db_->Run(
                    "UPDATE accounts SET joined_ms = ? WHERE id = ?",
                    NowMs() - WholeOf(a["joined_days_ago"], at + ".joined_days_ago", 0, 100000) * kMsPerDay,
                    id);
            if (a.contains("balances")) {
                const json& b = a["balances"];
                if (!b.is_object()) throw SeedError(at + ".balances must be an object of code to amount");
                for (auto& [code, amount] : b.items()) {
                    if (!IsCurrencyCode(code))
                        throw SeedError(at + ".balances: '" + code + "' is not a two-letter code");
                    SetBalance(id, code, WholeOf(amount, at + ".balances." + code, 0, INT_MAX));
                }
            }
            // Runs after the balances, so "flagged" sets the flag to 1 even when the list above
            // gave that code another amount.
            if (a.value("flagged", false)) SetBalance(id, kAccountFlagCode, 1);
            if (a.contains("storage")) {
                const json& st = a["storage"];
                if (!st.is_object()) throw SeedError(at + ".storage must be an object of key to text");
                for (auto& [key, value] : st.items())
                    db_->Run("INSERT INTO storage(account_id, key, value, is_private) VALUES(?, ?, ?, 0)", id,
                             key, TextOf(value, at + ".storage." + key));
            }
        }
        // Turns an entry's "account" into a row id. The map is complete only after the loop above,
        // which is why accounts are read before mails and leaderboard rows, wherever they stand in
        // the file.
        auto accountOf = [&](const json& entry, const std::string& at) {
            std::string handle = TextOf(Member(entry, "account", at), at + ".account");
            auto it = handles.find(handle);
            if (it == handles.end()) throw SeedError(at + ".account: no account has the id '" + handle + "'");
            return it->second;
        };

        const json mails = seed.value("mails", json::array());
        if (!mails.is_array()) throw SeedError("'mails' must be a list");
        for (size_t i = 0; i < mails.size(); ++i) {
            const std::string at = "mails[" + std::to_string(i) + "]";
            const json& m = mails[i];
            if (!m.is_object()) throw SeedError(at + " must be an object");
            int64_t account = accountOf(m, at);
            std::string table = TextOf(Member(m, "table", at), at + ".table");
            // Without a key of its own a mail is named by its position, counted from 1. Such a
            // name can clash with one written out elsewhere in the list, which the check below
            // reports.
            std::string key = m.contains("item_key") ? TextOf(m["item_key"], at + ".item_key")
                                                     : "mail-" + std::to_string(i + 1);
            std::string type = m.contains("type") ? TextOf(m["type"], at + ".type") : "gift";
            // The default is 30 days, or 2,592,000 seconds.
            int64_t expire = m.contains("expire_sec")
                                 ? WholeOf(m["expire_sec"], at + ".expire_sec", 1, INT_MAX)
                                 : int64_t{30} * 86400;
            json items = m.contains("items") ? ItemList(m["items"], at + ".items", true) : json::array();
            json messages = json::array();
            if (m.contains("messages")) {
                if (!m["messages"].is_array()) throw SeedError(at + ".messages must be a list");
                for (size_t j = 0; j < m["messages"].size(); ++j) {
                    const std::string mat = at + ".messages[" + std::to_string(j) + "]";
                    const json& msg = m["messages"][j];
                    messages.push_back({{"language", TextOf(Member(msg, "language", mat), mat + ".language")},
                                        {"title", TextOf(Member(msg, "title", mat), mat + ".title")},
                                        {"content", TextOf(Member(msg, "content", mat), mat + ".content")}});
                }
            }
            SqliteDb::Statement s(*db_, "SELECT 1 FROM mails WHERE item_key = ?");
            s.BindAll(key);
            if (key.empty() || s.Step())
                throw SeedError(at + ".item_key '" + key + "' is empty or used twice");
            // The expiry is stored as a point in time, counted from the seeding. A mail of 60
            // seconds therefore runs out a minute after the database was made, whether or not the
            // player has signed in.
            db_->Run(
                "INSERT INTO mails(item_key, account_id, table_code, type, expires_ms, items, messages) "
                "VALUES(?, ?, ?, ?, ?, ?, ?)",
                key, account, table, type, NowMs() + expire * 1000, items.dump(), messages.dump());
        }

        const json coupons = seed.value("coupons", json::array());
        if (!coupons.is_array()) throw SeedError("'coupons' must be a list");
        for (size_t i = 0; i < coupons.size(); ++i) {
            const std::string at = "coupons[" + std::to_string(i) + "]";
            std::string code = TextOf(Member(coupons[i], "code", at), at + ".code");
            json items = ItemList(Member(coupons[i], "items", at), at + ".items", false);
            // Coupon codes are compared exactly here and in CouponUse, so a code must be entered
            // with the same letter case as in the seed.
            SqliteDb::Statement s(*db_, "SELECT 1 FROM coupons WHERE code = ?");
            s.BindAll(code);
            if (code.empty() || s.Step()) throw SeedError(at + ".code '" + code + "' is empty or used twice");
            db_->Run("INSERT INTO coupons(code, items) VALUES(?, ?)", code, items.dump());
        }

        const json rows = seed.value("leaderboard", json::array());
        if (!rows.is_array()) throw SeedError("'leaderboard' must be a list");
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string at = "leaderboard[" + std::to_string(i) + "]";
            const json& r = rows[i];
            int64_t account = accountOf(r, at);
            std::string table = TextOf(Member(r, "table", at), at + ".table");
            const json& score = Member(r, "score", at);
            if (!score.is_number()) throw SeedError(at + ".score must be a number");
            std::string extra = r.contains("extra") ? TextOf(r["extra"], at + ".extra") : "";
            // The record takes the account's nickname, the same rule LeaderboardRecord applies to
            // posts, so the player can later improve the seeded row. An account without a name
            // cannot have one.
            SqliteDb::Statement s(*db_, "SELECT nickname FROM accounts WHERE id = ?");
            s.BindAll(account);
            s.Step();
            if (s.IsNull(0)) throw SeedError(at + ": its account has no nickname to name the record");
            // The table allows one row per account; a second one is refused here with the entry's
            // name in the message.
            SqliteDb::Statement dup(*db_,
                                    "SELECT 1 FROM leaderboard WHERE table_code = ? AND account_id = ?");
            dup.BindAll(table, account);
            if (dup.Step()) throw SeedError(at + ": the account has a row in '" + table + "' already");
            // Sequence numbers rise in the order of the file, so of two seeded rows with equal
            // scores the earlier one ranks first.
            db_->Run(
                "INSERT INTO leaderboard(table_code, account_id, record_id, score, extra, seq) "
                "VALUES(?, ?, ?, ?, ?, (SELECT COALESCE(MAX(seq), 0) + 1 FROM leaderboard))",
                table, account, s.Text(0), score.get<double>(), extra);
        }
        // Ends the savepoint and keeps its changes, which become lasting when the constructor
        // commits its transaction.
        db_->Exec("RELEASE seed");
        engine::LogInfo("Backend stand-in seeded from " + std::string(kSeedFileName) + " (" +
                        std::to_string(accounts.size()) + " accounts)");
    } catch (const std::exception& e) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE after it is
        // needed to remove it. The constructor then commits a database with its tables and no
        // seeded rows.
        db_->Exec("ROLLBACK TO seed");
        db_->Exec("RELEASE seed");
        engine::LogError(std::string(kSeedFileName) + ": " + e.what() + "; the seed was not applied");
    }
}

}  // namespace services

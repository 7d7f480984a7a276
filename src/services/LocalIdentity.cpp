/*
 * Keeps users and tokens in SQLite and answers the sign-in steps from them. A test account is
 * reduced to an account key, a hash of provider and subject, which ties its row in users to its
 * rows in tokens. A provider token is issued for an account, checked against its stored hash,
 * kind, expiry and nonce, and then traded for the user; a service token for that user can be
 * verified later against both tables. Uids are not stored but recomputed from the stored salt.
 * Account details such as the e-mail live only in accounts_, so a key from the file is useful only
 * while a loaded account still hashes to it.
 */
#include "services/LocalIdentity.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Time.h"
#include "services/Crypto.h"
#include "services/SqliteDb.h"

namespace services {
namespace {

namespace fs = std::filesystem;

// One text covers an empty, unknown or expired token and one of another provider, so the caller
// cannot tell these cases apart.
constexpr const char* kInvalidCredential = "The supplied auth credential is malformed or has expired.";
constexpr const char* kUnavailable = "The identity service is not available.";

// The domain keeps hashes of different things apart: the same text hashed as "token" and as "uid"
// gives different results. Hash("account", "google|123") is the SHA-256 of "account|google|123".
// Changing this format orphans the rows already in the file.
std::string Hash(std::string_view domain, std::string_view value) {
    std::string s(domain);
    s += '|';
    s += value;
    return crypto::Sha256Hex(s);
}

// Built from provider and subject only, so a changed e-mail or display name leads to the same
// user.
std::string AccountKey(const TestAccount& a) {
    return Hash("account", a.provider + "|" + a.subject);
}

// Issue and check must read the same clock; moving the device clock forward therefore expires
// tokens early.
int64_t NowMs() {
    return engine::DeviceClock::UtcNowMs();
}

// Runs one step on the records; a failure of the file is logged and answers `fallback`, so
// no database error reaches the game through a sign-in.
template <class R, class F>
R Guarded(const char* what, R fallback, F&& step) {
    // The catch takes std::exception, not just SqliteError, so a failure in hashing or string work
    // inside a step also ends in the fallback.
    try {
        return step();
    } catch (const std::exception& e) {
        engine::LogError(std::string("Identity stand-in: ") + what + " failed: " + e.what());
        return fallback;
    }
}

}  // namespace

// An unknown provider gives an empty string, which LoadAccountsFile uses as its test for a
// supported provider.
std::string ProviderIdOf(std::string_view provider) {
    if (provider == "google") return "google.com";
    if (provider == "apple") return "apple.com";
    return {};
}

// The inverse of ProviderIdOf. The result is also the kind stored with provider tokens, so the
// names here must match TestAccount::provider.
std::string ProviderOf(std::string_view providerId) {
    if (providerId == "google.com") return "google";
    if (providerId == "apple.com") return "apple";
    return {};
}

LocalIdentity::LocalIdentity(IdentityOptions options) : options_(std::move(options)) {
    try {
        // Damaged records must not stop a start (guests never need them): they are moved
        // aside and the service starts empty.
        db_ = std::make_unique<SqliteDb>((fs::path(options_.dataDir) / kFileName).string(),
                                         SqliteDb::OnDamage::MoveAside, "identity stand-in");
        // Creating the tables and clearing out old tokens are committed together.
        SqliteDb::Transaction tx(*db_);
        db_->Exec(
            "CREATE TABLE IF NOT EXISTS users(account_key TEXT PRIMARY KEY, salt TEXT NOT NULL, "
            "uid_hash TEXT NOT NULL UNIQUE, created_ms INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS tokens(token_hash TEXT PRIMARY KEY, kind TEXT NOT NULL, "
            "account_key TEXT NOT NULL, uid_hash TEXT NOT NULL, nonce_claim TEXT NOT NULL, "
            "expires_ms INTEGER NOT NULL);");
        // Expired rows are removed only here, at a start. Until then they stay in the table, and
        // the token queries skip them with expires_ms > now, the exact opposite of this condition.
        db_->Run("DELETE FROM tokens WHERE expires_ms <= ?", NowMs());
        tx.Commit();
    } catch (const SqliteError& e) {
        throw std::runtime_error(std::string("the identity stand-in cannot open its records: ") + e.what());
    }
    // Runs after the records are open and outside the try: a missing or malformed accounts file
    // leaves the service running with no accounts read from it.
    LoadAccountsFile();
}

// Defined here because the header only forward-declares SqliteDb, and unique_ptr needs the
// complete type to delete it.
LocalIdentity::~LocalIdentity() = default;

void LocalIdentity::LoadAccountsFile() {
    fs::path path = fs::path(options_.dataDir) / kAccountsFileName;
    // The two files are not merged: one in the data folder hides the one in assets entirely. With
    // neither present the list stays empty and nothing is logged.
    if (!fs::exists(path)) path = fs::path(options_.assetsDir) / kAccountsFileName;
    if (!fs::exists(path)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        engine::LogError(path.string() + " is not valid JSON (" + e.what() + "); no test accounts were read");
        return;
    }
    if (!doc.is_object() || !doc.contains("accounts") || !doc["accounts"].is_array()) {
        engine::LogError(path.string() +
                         " must hold an object with a list 'accounts'; no test accounts were read");
        return;
    }
    const auto& list = doc["accounts"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& a = list[i];
        // A missing key, a value that is not a string and an entry that is not an object all read
        // as empty text, so one bad entry cannot throw out of the loop.
        auto text_of = [&](const char* key) {
            return a.is_object() && a.contains(key) && a[key].is_string() ? a[key].get<std::string>()
                                                                          : std::string();
        };
        TestAccount account{text_of("provider"), text_of("subject"), text_of("email"),
                            text_of("display_name")};
        // The display name is not required and may stay empty.
        if (ProviderIdOf(account.provider).empty() || account.subject.empty() || account.email.empty()) {
            engine::LogError(path.string() + ": accounts[" + std::to_string(i) +
                             "] needs a provider (google or apple), a subject and an e-mail; it was skipped");
            continue;
        }
        // Going through AddTestAccount means that of two entries with the same provider and e-mail
        // the later one wins.
        AddTestAccount(std::move(account));
    }
}

void LocalIdentity::AddTestAccount(TestAccount account) {
    for (auto& a : accounts_)
        if (a.provider == account.provider && a.email == account.email) {
            // If the replacement has another subject, its account key changes too: it gets a user
            // of its own, and tokens issued for the old subject no longer find an account.
            a = std::move(account);
            return;
        }
    accounts_.push_back(std::move(account));
}

// The pointer points into accounts_, so it must not be kept across AddTestAccount, which may move
// or overwrite the elements.
const TestAccount* LocalIdentity::FindTestAccount(std::string_view provider, std::string_view email) const {
    for (auto& a : accounts_)
        if (a.provider == provider && a.email == email) return &a;
    return nullptr;
}

// A key cannot be turned back into an account, so each account is hashed in turn until one
// matches. The pointer is as short-lived as that of FindTestAccount.
const TestAccount* LocalIdentity::AccountByKey(std::string_view accountKey) const {
    for (auto& a : accounts_)
        if (AccountKey(a) == accountKey) return &a;
    return nullptr;
}

std::vector<PickAccount> LocalIdentity::PickAccountsOf(std::string_view provider) const {
    std::vector<PickAccount> out;
    for (auto& a : accounts_)
        if (a.provider == provider) out.push_back({a.email, a.displayName});
    return out;
}

// The same salt and account give the same uid, which is 28 hex characters long. Changing the text
// or the length gives existing users new uids that no longer match their stored uid_hash.
std::string LocalIdentity::Uid(const TestAccount& account, std::string_view salt) const {
    return crypto::Sha256Hex("uid|" + std::string(salt) + "|" + account.provider + "|" + account.subject)
        .substr(0, 28);
}

// The option is in seconds and the records in milliseconds: with 3600 a token issued at 1,000,000
// expires at 4,600,000, and at exactly that moment it is already refused.
int64_t LocalIdentity::Expiry() const {
    return NowMs() + static_cast<int64_t>(options_.tokenLifetimeSeconds * 1000.0);
}

// The plain token exists only in the return value. The prefix is part of what is hashed, but
// checks go by the kind column and not by the prefix.
std::string LocalIdentity::IssueToken(std::string_view kind, std::string_view accountKey,
                                      std::string_view uidHash, std::string_view nonceClaim) {
    const std::string prefix = kind == "google" ? "gid-" : kind == "apple" ? "aid-" : "fid-";
    std::string token = crypto::RandomToken(prefix);
    db_->Run(
        "INSERT INTO tokens(token_hash, kind, account_key, uid_hash, nonce_claim, expires_ms) "
        "VALUES(?, ?, ?, ?, ?, ?)",
        Hash("token", token), kind, accountKey, uidHash, nonceClaim, Expiry());
    return token;
}

// The uid hash stays empty because the account may have no user yet. A database failure gives an
// empty token, which CheckProviderToken refuses.
std::string LocalIdentity::IssueProviderToken(const TestAccount& account, std::string_view nonceClaim) {
    return Guarded<std::string>("issuing a provider token", std::string(), [&]() -> std::string {
        return IssueToken(account.provider, AccountKey(account), "", nonceClaim);
    });
}

std::optional<LocalIdentity::UserRecord> LocalIdentity::UserOf(const TestAccount& account, bool create) {
    return Guarded<std::optional<UserRecord>>(
        "finding a user", std::optional<UserRecord>(), [&]() -> std::optional<UserRecord> {
            const std::string key = AccountKey(account);
            SqliteDb::Statement s(*db_, "SELECT salt FROM users WHERE account_key = ?");
            s.BindAll(key);
            std::string salt;
            if (s.Step()) {
                // An existing user keeps its salt, which is what keeps its uid the same between
                // sign-ins.
                salt = s.Text(0);
            } else {
                if (!create) return std::nullopt;
                // A new salt for each new row means that an account whose user was deleted comes
                // back with a different uid.
                salt = crypto::RandomToken("", 16);
                db_->Run("INSERT INTO users(account_key, salt, uid_hash, created_ms) VALUES(?, ?, ?, ?)", key,
                         salt, Hash("uid", Uid(account, salt)), NowMs());
            }
            return UserRecord{Uid(account, salt), account.email, account.displayName,
                              ProviderIdOf(account.provider), key};
        });
}

std::optional<std::string> LocalIdentity::CheckProviderToken(std::string_view providerId,
                                                             std::string_view idToken,
                                                             std::string_view rawNonce, std::string& error) {
    // A refusal sets `error`, while an exception caught by Guarded leaves it untouched;
    // SignInWithProviderToken tells the two apart that way.
    return Guarded<std::optional<std::string>>(
        "checking a credential", std::optional<std::string>(), [&]() -> std::optional<std::string> {
            const std::string kind = ProviderOf(providerId);
            if (kind.empty()) {
                error = "The provider of this credential is not enabled.";
                return std::nullopt;
            }
            SqliteDb::Statement s(
                *db_,
                "SELECT account_key, nonce_claim FROM tokens WHERE token_hash = ? AND kind = ? "
                "AND expires_ms > ?");
            // Binding the kind makes a Google token presented as "apple.com" find no row. Passing
            // the check does not use the token up; it stays valid until it expires or its rows are
            // deleted.
            s.BindAll(Hash("token", idToken), kind, NowMs());
            if (idToken.empty() || !s.Step()) {
                error = kInvalidCredential;
                return std::nullopt;
            }
            const std::string claim = s.Text(1);
            // A token bound to a nonce needs its raw nonce; one without takes none.
            bool nonceOk =
                claim.empty() ? rawNonce.empty() : crypto::SameText(crypto::Sha256Hex(rawNonce), claim);
            if (!nonceOk) {
                error = "The nonce of the credential does not match the one of its ID token.";
                return std::nullopt;
            }
            return s.Text(0);
        });
}

std::optional<LocalIdentity::UserRecord> LocalIdentity::SignInWithProviderToken(std::string_view providerId,
                                                                                std::string_view idToken,
                                                                                std::string_view rawNonce,
                                                                                std::string& error) {
    auto key = CheckProviderToken(providerId, idToken, rawNonce, error);
    if (!key) {
        // Still empty means the database step failed rather than refused, so `error` has to be
        // empty when this method is called.
        if (error.empty()) error = kUnavailable;
        return std::nullopt;
    }
    const TestAccount* account = AccountByKey(*key);
    if (!account) {
        error = "The provider account of this credential no longer exists.";
        return std::nullopt;
    }
    // The token proved the account, so a missing user is created here.
    auto user = UserOf(*account, true);
    if (!user) error = kUnavailable;
    return user;
}

// False also when the lookup itself failed, not only when the user is gone.
bool LocalIdentity::UserExists(std::string_view accountKey) {
    return Guarded<bool>("finding a user", false, [&]() -> bool {
        SqliteDb::Statement s(*db_, "SELECT 1 FROM users WHERE account_key = ?");
        s.BindAll(accountKey);
        return s.Step();
    });
}

// Does not check that the user still exists; VerifyIdToken does so through its join with users.
std::string LocalIdentity::IssueIdToken(const UserRecord& user) {
    return Guarded<std::string>("issuing an ID token", std::string(), [&]() -> std::string {
        return IssueToken("service", user.accountKey, Hash("uid", user.uid), "");
    });
}

bool LocalIdentity::DeleteUser(std::string_view accountKey) {
    return Guarded<bool>("deleting a user", false, [&]() -> bool {
        SqliteDb::Transaction tx(*db_);
        db_->Run("DELETE FROM users WHERE account_key = ?", accountKey);
        // Must be read before the next DELETE, which overwrites the change count. The account key
        // is the primary key, so the count is 0 or 1.
        const bool deleted = db_->Changes() == 1;
        // Removes the provider tokens of the account as well as its service tokens, since both
        // carry the same key.
        db_->Run("DELETE FROM tokens WHERE account_key = ?", accountKey);
        tx.Commit();
        return deleted;
    });
}

bool LocalIdentity::VerifyIdToken(std::string_view idToken, std::string_view uid) {
    if (idToken.empty() || uid.empty()) return false;
    try {
        SqliteDb::Statement s(
            *db_,
            "SELECT t.uid_hash, u.uid_hash FROM tokens t JOIN users u ON u.account_key = t.account_key "
            "WHERE t.token_hash = ? AND t.kind = 'service' AND t.expires_ms > ?");
        s.BindAll(Hash("token", idToken), NowMs());
        if (!s.Step()) return false;
        const std::string claimed = Hash("uid", uid);
        // Both hashes must match. If a user was deleted and made anew, a token issued from an old
        // UserRecord still joins to the new row by account key, but its uid hash differs from the
        // new user's.
        return crypto::SameText(s.Text(0), claimed) && crypto::SameText(s.Text(1), claimed);
    } catch (const SqliteError& e) {
        engine::LogError(std::string("Identity stand-in: a token check failed: ") + e.what());
        return false;
    }
}

// Asking for the uid of a known account creates its user if there is none, so the uid can be known
// before the first sign-in.
std::optional<std::string> LocalIdentity::UidOf(std::string_view provider, std::string_view email) {
    const TestAccount* account = FindTestAccount(provider, email);
    if (!account) return std::nullopt;
    auto user = UserOf(*account, true);
    if (!user) return std::nullopt;
    return user->uid;
}

}  // namespace services

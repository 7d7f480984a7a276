#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/AccountPicker.h"
#include "services/IdentityVerifier.h"
#include "services/ScriptedPicker.h"

// The identity stand-in: the service side of the authentication service and of its Google
// and Apple providers, in process, with its records in its own SQLite file "identity.sqlite"
// in the data folder (as if it lived elsewhere).
//
// Provider accounts are the device's local test accounts ("identity_accounts.json", data
// folder first, then assets/; tests add their own). A provider sign-in issues a provider ID
// token; signing in with it makes (on first use) the account's user, whose uid is derived
// from a random salt and the provider account, so it is stable across runs until the user is
// deleted. The service issues ID tokens for its users, which the backend verifies. Tokens
// expire after an hour of device-clock time. The file keeps only hashes: of tokens, of uids
// and of provider accounts, so no token, uid or provider subject can be read back from it.
//
// The interactive parts ask the account picker: the scripted one unless the UI installed one.
namespace services {

class SqliteDb;

struct TestAccount {
    std::string provider;  // "google" or "apple"
    std::string subject;   // the provider's stable id of the account
    std::string email;
    std::string displayName;
};

struct IdentityOptions {
    std::string dataDir;
    std::string assetsDir;
    double tokenLifetimeSeconds = 3600;  // provider and service ID tokens
};

class LocalIdentity : public IdentityVerifier {
  public:
    static constexpr const char* kFileName = "identity.sqlite";
    static constexpr const char* kAccountsFileName = "identity_accounts.json";

    // Opens (or makes) the records and reads the test accounts. Records that are no database
    // or are damaged are moved aside ("identity.sqlite.broken") and the service starts empty;
    // throws std::runtime_error when the file cannot be opened at all.
    explicit LocalIdentity(IdentityOptions options);
    ~LocalIdentity() override;
    LocalIdentity(const LocalIdentity&) = delete;
    LocalIdentity& operator=(const LocalIdentity&) = delete;

    // Adds a local test account, or replaces the one with the same provider and e-mail.
    void AddTestAccount(TestAccount account);
    const std::vector<TestAccount>& testAccounts() const { return accounts_; }
    const TestAccount* FindTestAccount(std::string_view provider, std::string_view email) const;
    // The picker's view of a provider's accounts (e-mail and display name only).
    std::vector<PickAccount> PickAccountsOf(std::string_view provider) const;

    // The picker the interactive parts ask: the UI's when installed (null uninstalls), else
    // the scripted one.
    void SetInteractivePicker(AccountPicker* picker) { interactive_ = picker; }
    AccountPicker& picker() { return interactive_ ? *interactive_ : scripted_; }
    ScriptedPicker& scriptedPicker() { return scripted_; }

    // A user of the service, as the stand-in's parts hand it around.
    struct UserRecord {
        std::string uid;
        std::string email;
        std::string displayName;
        std::string providerId;  // "google.com" or "apple.com"
        std::string accountKey;  // hash of the provider account
    };

    // Issues a provider ID token for a test account; `nonceClaim` (the hash of a raw nonce,
    // or empty) must be matched by the raw nonce of the credential made from it.
    std::string IssueProviderToken(const TestAccount& account, std::string_view nonceClaim);
    // Checks a provider ID token (unexpired, of that provider, nonce matched) and answers the
    // key of its provider account; answers the error message otherwise.
    std::optional<std::string> CheckProviderToken(std::string_view providerId, std::string_view idToken,
                                                  std::string_view rawNonce, std::string& error);
    // CheckProviderToken, then the account's user, made on first use.
    std::optional<UserRecord> SignInWithProviderToken(std::string_view providerId, std::string_view idToken,
                                                      std::string_view rawNonce, std::string& error);
    // The user of a test account; made when missing and `create` is set.
    std::optional<UserRecord> UserOf(const TestAccount& account, bool create);
    // True while the user of that account key exists.
    bool UserExists(std::string_view accountKey);
    // Issues a service ID token for an existing user (the backend's proof of the user).
    std::string IssueIdToken(const UserRecord& user);
    // Deletes a user and every token issued for it; answers false when there was none.
    bool DeleteUser(std::string_view accountKey);

    bool VerifyIdToken(std::string_view idToken, std::string_view uid) override;
    std::optional<std::string> UidOf(std::string_view provider, std::string_view email) override;

  private:
    void LoadAccountsFile();
    const TestAccount* AccountByKey(std::string_view accountKey) const;
    std::string Uid(const TestAccount& account, std::string_view salt) const;
    std::string IssueToken(std::string_view kind, std::string_view accountKey, std::string_view uidHash,
                           std::string_view nonceClaim);
    int64_t Expiry() const;

    IdentityOptions options_;
    std::unique_ptr<SqliteDb> db_;
    std::vector<TestAccount> accounts_;
    ScriptedPicker scripted_;
    AccountPicker* interactive_ = nullptr;
};

// The provider id of the service ("google.com") for a provider name ("google"), and back.
std::string ProviderIdOf(std::string_view provider);
std::string ProviderOf(std::string_view providerId);

}  // namespace services

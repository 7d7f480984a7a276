#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/Answer.h"

// The PlayZAVOD backend client as the game calls it. One client instance is one session of
// one device: its sign-in calls open the session, every other call acts on the session's own
// account and carries no account argument. Every call takes a completion callback that gets
// exactly one Answer (status, error code or message, raw JSON, values), on the main thread at
// a later frame; none answers inside the call. The answer values named below are the ones a
// successful answer carries.
namespace services {

// One currency amount of a charge or a put, and of their answers.
struct ItemModel {
    std::string currency_code;  // two-letter code
    double currency_amount = 0;
};

// Key/value parameters of one game-log entry, kept in the order they were added.
struct LogParams {
    std::vector<std::pair<std::string, std::string>> entries;
    void Add(std::string key, std::string value) { entries.emplace_back(std::move(key), std::move(value)); }
};

// Accounts and sessions.
class ZavodAccount {
  public:
    virtual ~ZavodAccount() = default;
    // Signs in to this device's guest account, made on first use. Values: "openID", "uuid",
    // "nickname" ("unknown" until named), "country", "joinPeriod" (whole days), "access_token",
    // "refresh_token", "linkedID", "linkedType", "timezone", "offset". Refusals: "30007" with
    // "WithdrawalKey" (withdrawn), "70002" with "BlockKey" (blocked).
    virtual void GuestSignIn(AnswerCallback cb) = 0;
    // Signs in to the account linked to identity user `uid`, made on first use. `idToken` must
    // be an unexpired ID token that the identity service issued for that user; `linkType` is
    // Configure::PN_ACCOUNT_LINK. Values and refusals as for GuestSignIn.
    virtual void CustomLink(std::string uid, std::string idToken, std::string linkType,
                            AnswerCallback cb) = 0;
    // Withdraws the signed-in account: period 0 at once and for good, otherwise after
    // `periodHours`, until which a sign-in answers "30007" and WithDrawalRestore undoes it.
    // The session ends either way.
    virtual void WithDrawal(int periodHours, AnswerCallback cb) = 0;
    // Restores a withdrawn account by the "WithdrawalKey" of its refused sign-in (no session
    // needed). Values: "Status" = "RESTORED".
    virtual void WithDrawalRestore(std::string withdrawalKey, AnswerCallback cb) = 0;
    // Values: "status" = "EXISTS" when any account bears the name, else "NOT_EXISTS".
    virtual void NicknameExists(std::string nickname, AnswerCallback cb) = 0;
    // Names the signed-in account; with `checkExists` a name borne by another account is
    // refused ("40902"), as it is without (names are unique). A name outside the game's rules
    // (empty, over 15 UTF-16 units, a control character, not UTF-8) is refused with "40001",
    // apart from the "_legacy" names an account deletion moves a name aside to. Values:
    // "nickname".
    virtual void NicknamePut(std::string nickname, bool checkExists, AnswerCallback cb) = 0;
    // Values: "nickname" of the signed-in account ("unknown" until named).
    virtual void NicknameGet(AnswerCallback cb) = 0;
    // Starts asking the backend every `intervalSeconds` (real time) whether this session is
    // still the account's newest; a newer sign-in elsewhere makes CheckDuplicate answer true.
    virtual void CheckAliveStart(int intervalSeconds) = 0;
    // Answers at once, inside the call: true once after the backend reported that the account
    // signed in elsewhere, false otherwise.
    virtual void CheckDuplicate(const std::function<void(bool isDuplicate)>& cb) = 0;
};

// Cloud storage of text values per account and key.
class ZavodStorage {
  public:
    virtual ~ZavodStorage() = default;
    // Stores `value` under `key` for the signed-in account. Values: "StorageKey".
    virtual void Save(std::string key, std::string value, bool isPrivate, AnswerCallback cb) = 0;
    // Values: "StorageKey", and "StorageValue" when a value is stored under the key.
    virtual void Load(std::string key, AnswerCallback cb) = 0;
    // Deletes the key's value (success also when there was none). Values: "StorageKey".
    virtual void Delete(std::string key, AnswerCallback cb) = 0;
};

// Charges and absolute puts of several currencies in one request, all or nothing.
class ZavodCurrencyManager {
  public:
    virtual ~ZavodCurrencyManager() = default;
    // Adds each amount (above 0) to its balance. Values: "Items", a list of {"currency_code",
    // "currency_amount"} with the balances after the charge. A charge under a `requestId`
    // (up to 64 letters, digits, '-' and '_') is applied once per account: a repeat of the id
    // changes nothing and answers the earlier success, with the balances as they are now; a
    // repeat with other items is refused with "40901". An empty id is applied every time.
    virtual void Charge(std::vector<ItemModel> items, std::string requestId, AnswerCallback cb) = 0;
    // Sets each balance (0 or more). Values: "Items" as for Charge.
    virtual void Put(std::vector<ItemModel> items, AnswerCallback cb) = 0;
};

// Leaderboard tables; a record is named by its poster's nickname and belongs to the poster.
class ZavodLeaderboard {
  public:
    virtual ~ZavodLeaderboard() = default;
    // Posts a score; `recordId` must be the signed-in account's nickname. The table keeps each
    // account's best score. No values.
    virtual void Record(std::string tableCode, std::string recordId, double score, std::string extraData,
                        AnswerCallback cb) = 0;
    // Values: "Items", the rows at positions [rangeStart, rangeEnd) of the table, best first,
    // each {"Rank" (from 1), "RotationCount", "RecordId", "Score", "ExtraData"}.
    virtual void Range(std::string tableCode, int rangeStart, int rangeEnd, AnswerCallback cb) = 0;
    // Values: "Rank", "RotationCount", "RecordId", "Score", "ExtraData" of one record; "40401"
    // when the table has none under that id.
    virtual void Show(std::string tableCode, std::string recordId, AnswerCallback cb) = 0;
    // Deletes the signed-in account's record of that id (success also when there is none);
    // another account's record is refused with "40300".
    virtual void Delete(std::string tableCode, std::string recordId, AnswerCallback cb) = 0;
};

// The signed-in account's inbox. Mails arrive from outside the game (the seed file).
class ZavodInbox {
  public:
    virtual ~ZavodInbox() = default;
    // Values: "Count", the unconsumed, unexpired mails of the table.
    virtual void Count(std::string tableCode, AnswerCallback cb) = 0;
    // Values: "Items", a list of {"Type", "ItemKey", "ExpireSec" (seconds left), "Items" (list
    // of {"item_code", "item_count"}), "Messages" (list of {"language", "title", "content"})}.
    virtual void Items(std::string tableCode, AnswerCallback cb) = 0;
    // Values: "Items" and "Messages" of one mail of the account.
    virtual void Show(std::string itemKey, AnswerCallback cb) = 0;
    // Marks the mail consumed, once: a second consume, from any session, is refused with
    // "40901". Values: "Items", the consumed items.
    virtual void ConsumeItem(std::string itemKey, AnswerCallback cb) = 0;
    // ConsumeItem for several mails in one step, all or none. Values: "Items".
    virtual void ConsumeMultiItem(std::vector<std::string> itemKeys, AnswerCallback cb) = 0;
};

// Coupons, each usable once per account.
class ZavodCoupon {
  public:
    virtual ~ZavodCoupon() = default;
    // Values: "Items", a list of {"item_code" (text), "item_count" (number)}. "40404" for an
    // unknown code, "40901" when this account used it before.
    virtual void Use(std::string couponCode, AnswerCallback cb) = 0;
};

// The backend's game-log tables.
class ZavodGameLog {
  public:
    virtual ~ZavodGameLog() = default;
    // Appends one entry to the table. No values.
    virtual void Save(std::string tableCode, LogParams params, AnswerCallback cb) = 0;
};

class Plugin {
  public:
    virtual ~Plugin() = default;

    // The process's client, or null before the services are up.
    static Plugin* GetInstance();

    virtual ZavodAccount& Account() = 0;
    virtual ZavodStorage& Storage() = 0;
    virtual ZavodLeaderboard& Leaderboard() = 0;
    virtual ZavodInbox& Inbox() = 0;
    virtual ZavodCoupon& Coupon() = 0;
    virtual ZavodGameLog& GameLog() = 0;
    virtual ZavodCurrencyManager& CurrencyManager() = 0;

    // Values: "items", a list of {"currency", "amount"} of every balance the account holds.
    virtual void CurrencyAll(AnswerCallback cb) = 0;
    // Values: "currency", "amount" (0 for a code the account never held).
    virtual void CurrencyGet(std::string currencyCode, AnswerCallback cb) = 0;
    // Subtracts `currencyPrice` (above 0); a balance that would fall below zero is refused
    // with "42201" and left as it was. Values: "currency", "amount" after the subtraction.
    virtual void CurrencySubtract(std::string currencyCode, int64_t currencyPrice, AnswerCallback cb) = 0;

    // Opens the client's own help-desk screen for `userId`; `onClose` runs once, at a later
    // frame, when the screen closes.
    virtual void OpenHelpDeskPlayerMode(std::string userId, std::function<void()> onClose) = 0;
};

}  // namespace services

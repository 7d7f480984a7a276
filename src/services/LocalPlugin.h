#pragma once

#include <string>
#include <vector>

#include "services/Delivery.h"
#include "services/Plugin.h"

// The backend client of one device: a Plugin whose calls go to the in-process LocalBackend.
// It keeps its session token in memory only (never in a file or the log), carries each
// request out on the backend when it is called and hands the answer over through its
// Delivery, so answers come at a later frame, after the delay, and tests can hold them back.
// A second LocalPlugin on the same backend is a second device (tests use two for two
// sessions). The help desk is a recorded stand-in screen that closes at once.
namespace services {

class LocalBackend;

struct PluginOptions {
    std::string deviceId;             // the device the guest account is bound to
    double answerDelaySeconds = 0.1;  // real seconds from a call to its answer
};

class LocalPlugin : public Plugin {
  public:
    LocalPlugin(LocalBackend& backend, PluginOptions options);
    ~LocalPlugin() override;
    LocalPlugin(const LocalPlugin&) = delete;
    LocalPlugin& operator=(const LocalPlugin&) = delete;

    ZavodAccount& Account() override { return account_; }
    ZavodStorage& Storage() override { return storage_; }
    ZavodLeaderboard& Leaderboard() override { return leaderboard_; }
    ZavodInbox& Inbox() override { return inbox_; }
    ZavodCoupon& Coupon() override { return coupon_; }
    ZavodGameLog& GameLog() override { return gameLog_; }
    ZavodCurrencyManager& CurrencyManager() override { return currencyManager_; }

    void CurrencyAll(AnswerCallback cb) override;
    void CurrencyGet(std::string currencyCode, AnswerCallback cb) override;
    void CurrencySubtract(std::string currencyCode, int64_t currencyPrice, AnswerCallback cb) override;
    void OpenHelpDeskPlayerMode(std::string userId, std::function<void()> onClose) override;

    // The answer queue: delay, hold and release for tests.
    Delivery& delivery() { return delivery_; }
    // True while the client holds a session (after a sign-in, until a withdrawal).
    bool signedIn() const { return !token_.empty(); }
    // The user ids the help desk was opened with, in order.
    const std::vector<std::string>& helpDeskOpenings() const { return helpDesk_; }
    // Uses a made-up session token from now on (tests of a forged session).
    void ForgeSessionForTest(std::string token) { token_ = std::move(token); }

  private:
    // Carries a request out on the backend now and posts its answer.
    void Send(std::string_view call, const std::function<Answer()>& request, AnswerCallback cb);
    // As Send; a successful sign-in answer replaces this client's session.
    void SendSignIn(std::string_view call, const std::function<Answer()>& request, AnswerCallback cb);
    void TickAlive();

    struct AccountPart : ZavodAccount {
        LocalPlugin& p;
        explicit AccountPart(LocalPlugin& plugin) : p(plugin) {}
        void GuestSignIn(AnswerCallback cb) override;
        void CustomLink(std::string uid, std::string idToken, std::string linkType,
                        AnswerCallback cb) override;
        void WithDrawal(int periodHours, AnswerCallback cb) override;
        void WithDrawalRestore(std::string withdrawalKey, AnswerCallback cb) override;
        void NicknameExists(std::string nickname, AnswerCallback cb) override;
        void NicknamePut(std::string nickname, bool checkExists, AnswerCallback cb) override;
        void NicknameGet(AnswerCallback cb) override;
        void CheckAliveStart(int intervalSeconds) override;
        void CheckDuplicate(const std::function<void(bool)>& cb) override;
    };
    struct StoragePart : ZavodStorage {
        LocalPlugin& p;
        explicit StoragePart(LocalPlugin& plugin) : p(plugin) {}
        void Save(std::string key, std::string value, bool isPrivate, AnswerCallback cb) override;
        void Load(std::string key, AnswerCallback cb) override;
        void Delete(std::string key, AnswerCallback cb) override;
    };
    struct LeaderboardPart : ZavodLeaderboard {
        LocalPlugin& p;
        explicit LeaderboardPart(LocalPlugin& plugin) : p(plugin) {}
        void Record(std::string tableCode, std::string recordId, double score, std::string extraData,
                    AnswerCallback cb) override;
        void Range(std::string tableCode, int rangeStart, int rangeEnd, AnswerCallback cb) override;
        void Show(std::string tableCode, std::string recordId, AnswerCallback cb) override;
        void Delete(std::string tableCode, std::string recordId, AnswerCallback cb) override;
    };
    struct InboxPart : ZavodInbox {
        LocalPlugin& p;
        explicit InboxPart(LocalPlugin& plugin) : p(plugin) {}
        void Count(std::string tableCode, AnswerCallback cb) override;
        void Items(std::string tableCode, AnswerCallback cb) override;
        void Show(std::string itemKey, AnswerCallback cb) override;
        void ConsumeItem(std::string itemKey, AnswerCallback cb) override;
        void ConsumeMultiItem(std::vector<std::string> itemKeys, AnswerCallback cb) override;
    };
    struct CouponPart : ZavodCoupon {
        LocalPlugin& p;
        explicit CouponPart(LocalPlugin& plugin) : p(plugin) {}
        void Use(std::string couponCode, AnswerCallback cb) override;
    };
    struct GameLogPart : ZavodGameLog {
        LocalPlugin& p;
        explicit GameLogPart(LocalPlugin& plugin) : p(plugin) {}
        void Save(std::string tableCode, LogParams params, AnswerCallback cb) override;
    };
    struct CurrencyManagerPart : ZavodCurrencyManager {
        LocalPlugin& p;
        explicit CurrencyManagerPart(LocalPlugin& plugin) : p(plugin) {}
        void Charge(std::vector<ItemModel> items, std::string requestId, AnswerCallback cb) override;
        void Put(std::vector<ItemModel> items, AnswerCallback cb) override;
    };

    LocalBackend& backend_;
    PluginOptions options_;
    Delivery delivery_;
    std::string token_;
    AccountPart account_{*this};
    StoragePart storage_{*this};
    LeaderboardPart leaderboard_{*this};
    InboxPart inbox_{*this};
    CouponPart coupon_{*this};
    GameLogPart gameLog_{*this};
    CurrencyManagerPart currencyManager_{*this};
    std::vector<std::string> helpDesk_;

    // The alive check: seconds between checks (0: off), when the next is due, and whether a
    // newer sign-in elsewhere has been seen and not yet reported by CheckDuplicate.
    double aliveInterval_ = 0;
    double nextAlive_ = 0;
    bool duplicateSeen_ = false;
    bool duplicateReported_ = false;
    int aliveHook_ = 0;
};

}  // namespace services

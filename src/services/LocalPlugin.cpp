/*
 * Turns client calls into requests that run on the backend at once, with answers that arrive
 * later. The nested parts hold no state of their own: they reach the shared session token, options
 * and queue through their reference to the plugin, and pass their requests to Send. Sign-ins go
 * through SendSignIn, which swaps the token, and a successful withdrawal clears it. A hook at the
 * start of each frame runs the periodic alive check, whose finding waits in two flags until
 * CheckDuplicate asks for it.
 */
#include "services/LocalPlugin.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "services/LocalBackend.h"

namespace services {

// An engine Runtime must be current at construction, because the hook is registered on it straight
// away.
LocalPlugin::LocalPlugin(LocalBackend& backend, PluginOptions options)
    : backend_(backend), options_(std::move(options)), delivery_(options_.answerDelaySeconds) {
    aliveHook_ = engine::Runtime::Current()->AddHook(engine::FramePhase::BeginFrame, [this] { TickAlive(); });
}

LocalPlugin::~LocalPlugin() {
    // The hook captures `this`, so it has to go before the object does. The runtime may already be
    // gone at shutdown, hence the null test.
    if (auto* rt = engine::Runtime::Current()) rt->RemoveHook(aliveHook_);
}

// The requests passed in capture their caller's parameters by reference, so they may run only
// during this call and must not be stored. The answer, in contrast, is moved into the posted
// closure and outlives the call.
void LocalPlugin::Send(std::string_view call, const std::function<Answer()>& request, AnswerCallback cb) {
    Answer answer = backend_.Carry(call, request);
    // Without a callback the request has still been carried out; only its answer is dropped.
    if (!cb) return;
    delivery_.Post([cb = std::move(cb), answer = std::move(answer)] { cb(answer); });
}

// The token changes while the request runs, not when the answer is delivered, so a call made right
// after a sign-in already uses the new session. A failed sign-in leaves the old session in place.
void LocalPlugin::SendSignIn(std::string_view call, const std::function<Answer()>& request,
                             AnswerCallback cb) {
    Send(
        call,
        [&] {
            Answer a = request();
            if (a.ok() && a.values.contains("access_token")) {
                // One session per device: signing in anew ends the one held before.
                backend_.EndSession(token_);
                // Comes after EndSession, which needs the old value.
                token_ = a.values["access_token"].get<std::string>();
                // What was seen about the previous session does not apply to the new one, and the
                // new one may report a duplicate again.
                duplicateSeen_ = duplicateReported_ = false;
            }
            return a;
        },
        std::move(cb));
}

void LocalPlugin::TickAlive() {
    // Does nothing while the check is off or nobody is signed in. The due time is left alone, so a
    // check that came due meanwhile runs on the first frame after a sign-in.
    if (aliveInterval_ <= 0 || token_.empty()) return;
    const double now = engine::Time::realtimeSinceStartup();
    if (now < nextAlive_) return;
    // Counted from the current frame, so a late frame does not cause a burst of checks: with an
    // interval of 30, a check due at 60 that runs at 95 is followed by one at 125.
    nextAlive_ = now + aliveInterval_;
    // A copy, because token_ may have changed by the time the answer arrives.
    const std::string checked = token_;
    Send(
        "Account.AliveCheck", [&] { return backend_.AliveCheck(checked); },
        [this, checked](const Answer& a) {
            // A check that raced a new sign-in of this very client says nothing about it.
            if (checked != token_ || !a.ok()) return;
            // A missing "alive" counts as alive, so only an explicit false marks a duplicate.
            // Failed answers were dropped above, and the next check asks again.
            if (!a.values.value("alive", true) && !duplicateReported_) duplicateSeen_ = true;
        });
}

// ---- account ------------------------------------------------------------------------------

void LocalPlugin::AccountPart::GuestSignIn(AnswerCallback cb) {
    // The guest is identified by the device id alone, so no session is needed beforehand.
    p.SendSignIn(
        "Account.GuestSignIn", [&] { return p.backend_.GuestSignIn(p.options_.deviceId); }, std::move(cb));
}

void LocalPlugin::AccountPart::CustomLink(std::string uid, std::string idToken, std::string linkType,
                                          AnswerCallback cb) {
    // A successful link brings its own access token, so it replaces the session just as a guest
    // sign-in does.
    p.SendSignIn(
        "Account.CustomLink", [&] { return p.backend_.CustomLink(uid, idToken, linkType); }, std::move(cb));
}

void LocalPlugin::AccountPart::WithDrawal(int periodHours, AnswerCallback cb) {
    p.Send(
        "Account.WithDrawal",
        [&] {
            Answer a = p.backend_.WithDrawal(p.token_, periodHours);
            // Cleared with the request, so signedIn() is already false before the callback runs. A
            // refused withdrawal keeps the session.
            if (a.ok()) p.token_.clear();
            return a;
        },
        std::move(cb));
}

// Identified by the key instead of the token, which a withdrawal has cleared. It uses Send, so
// restoring does not sign this client in; that takes a separate sign-in.
void LocalPlugin::AccountPart::WithDrawalRestore(std::string withdrawalKey, AnswerCallback cb) {
    p.Send(
        "Account.WithDrawalRestore", [&] { return p.backend_.WithDrawalRestore(withdrawalKey); },
        std::move(cb));
}

void LocalPlugin::AccountPart::NicknameExists(std::string nickname, AnswerCallback cb) {
    p.Send(
        "Account.NicknameExists", [&] { return p.backend_.NicknameExists(p.token_, nickname); },
        std::move(cb));
}

void LocalPlugin::AccountPart::NicknamePut(std::string nickname, bool checkExists, AnswerCallback cb) {
    p.Send(
        "Account.NicknamePut", [&] { return p.backend_.NicknamePut(p.token_, nickname, checkExists); },
        std::move(cb));
}

void LocalPlugin::AccountPart::NicknameGet(AnswerCallback cb) {
    p.Send(
        "Account.NicknameGet", [&] { return p.backend_.NicknameGet(p.token_); }, std::move(cb));
}

// Zero or a negative interval turns the check off. Otherwise the first check comes one full
// interval from now: started at 100 with 30, it is due at 130. Calling it again restarts the wait,
// and a duplicate already seen stays pending.
void LocalPlugin::AccountPart::CheckAliveStart(int intervalSeconds) {
    p.aliveInterval_ = intervalSeconds > 0 ? intervalSeconds : 0;
    p.nextAlive_ = engine::Time::realtimeSinceStartup() + p.aliveInterval_;
}

// Answers within the call, from the flags and without asking the backend. After a newer sign-in
// was seen the first call reports true and later ones false, until a sign-in on this client resets
// both flags.
void LocalPlugin::AccountPart::CheckDuplicate(const std::function<void(bool)>& cb) {
    bool report = p.duplicateSeen_ && !p.duplicateReported_;
    if (report) p.duplicateReported_ = true;
    if (cb) cb(report);
}

// ---- storage ------------------------------------------------------------------------------

void LocalPlugin::StoragePart::Save(std::string key, std::string value, bool isPrivate, AnswerCallback cb) {
    // The token is read when the request runs, which is during this call, so the save belongs to
    // the session held at that moment.
    p.Send(
        "Storage.Save", [&] { return p.backend_.StorageSave(p.token_, key, value, isPrivate); },
        std::move(cb));
}

void LocalPlugin::StoragePart::Load(std::string key, AnswerCallback cb) {
    p.Send(
        "Storage.Load", [&] { return p.backend_.StorageLoad(p.token_, key); }, std::move(cb));
}

void LocalPlugin::StoragePart::Delete(std::string key, AnswerCallback cb) {
    p.Send(
        "Storage.Delete", [&] { return p.backend_.StorageDelete(p.token_, key); }, std::move(cb));
}

// ---- currencies ---------------------------------------------------------------------------

void LocalPlugin::CurrencyAll(AnswerCallback cb) {
    // The currency calls on the plugin itself use the members directly, while those of
    // CurrencyManagerPart go through `p`; both act on the same session.
    Send(
        "Currency.All", [&] { return backend_.CurrencyAll(token_); }, std::move(cb));
}

void LocalPlugin::CurrencyGet(std::string currencyCode, AnswerCallback cb) {
    Send(
        "Currency.Get", [&] { return backend_.CurrencyGet(token_, currencyCode); }, std::move(cb));
}

void LocalPlugin::CurrencySubtract(std::string currencyCode, int64_t currencyPrice, AnswerCallback cb) {
    Send(
        "Currency.Subtract", [&] { return backend_.CurrencySubtract(token_, currencyCode, currencyPrice); },
        std::move(cb));
}

void LocalPlugin::CurrencyManagerPart::Charge(std::vector<ItemModel> items, std::string requestId,
                                              AnswerCallback cb) {
    // The request id is handed on unchanged; nothing on this side remembers it or compares it with
    // earlier ones.
    p.Send(
        "Currency.Charge", [&] { return p.backend_.CurrencyCharge(p.token_, items, requestId); },
        std::move(cb));
}

void LocalPlugin::CurrencyManagerPart::Put(std::vector<ItemModel> items, AnswerCallback cb) {
    p.Send(
        "Currency.Put", [&] { return p.backend_.CurrencyPut(p.token_, items); }, std::move(cb));
}

// ---- leaderboards -------------------------------------------------------------------------

void LocalPlugin::LeaderboardPart::Record(std::string tableCode, std::string recordId, double score,
                                          std::string extraData, AnswerCallback cb) {
    p.Send(
        "Leaderboard.Record",
        [&] { return p.backend_.LeaderboardRecord(p.token_, tableCode, recordId, score, extraData); },
        std::move(cb));
}

void LocalPlugin::LeaderboardPart::Range(std::string tableCode, int rangeStart, int rangeEnd,
                                         AnswerCallback cb) {
    // The bounds are forwarded as given, without checking their order or sign here.
    p.Send(
        "Leaderboard.Range",
        [&] { return p.backend_.LeaderboardRange(p.token_, tableCode, rangeStart, rangeEnd); },
        std::move(cb));
}

void LocalPlugin::LeaderboardPart::Show(std::string tableCode, std::string recordId, AnswerCallback cb) {
    p.Send(
        "Leaderboard.Show", [&] { return p.backend_.LeaderboardShow(p.token_, tableCode, recordId); },
        std::move(cb));
}

void LocalPlugin::LeaderboardPart::Delete(std::string tableCode, std::string recordId, AnswerCallback cb) {
    p.Send(
        "Leaderboard.Delete", [&] { return p.backend_.LeaderboardDelete(p.token_, tableCode, recordId); },
        std::move(cb));
}

// ---- inbox, coupons, game log, help desk --------------------------------------------------

void LocalPlugin::InboxPart::Count(std::string tableCode, AnswerCallback cb) {
    p.Send(
        "Inbox.Count", [&] { return p.backend_.InboxCount(p.token_, tableCode); }, std::move(cb));
}

void LocalPlugin::InboxPart::Items(std::string tableCode, AnswerCallback cb) {
    p.Send(
        "Inbox.Items", [&] { return p.backend_.InboxItems(p.token_, tableCode); }, std::move(cb));
}

void LocalPlugin::InboxPart::Show(std::string itemKey, AnswerCallback cb) {
    p.Send(
        "Inbox.Show", [&] { return p.backend_.InboxShow(p.token_, itemKey); }, std::move(cb));
}

void LocalPlugin::InboxPart::ConsumeItem(std::string itemKey, AnswerCallback cb) {
    // Wraps the key in a list of one and uses the same backend method as ConsumeMultiItem, but
    // under its own call name, so the backend can still tell the two calls apart.
    p.Send(
        "Inbox.ConsumeItem", [&] { return p.backend_.InboxConsume(p.token_, {itemKey}); }, std::move(cb));
}

void LocalPlugin::InboxPart::ConsumeMultiItem(std::vector<std::string> itemKeys, AnswerCallback cb) {
    p.Send(
        "Inbox.ConsumeMultiItem", [&] { return p.backend_.InboxConsume(p.token_, itemKeys); }, std::move(cb));
}

void LocalPlugin::CouponPart::Use(std::string couponCode, AnswerCallback cb) {
    p.Send(
        "Coupon.Use", [&] { return p.backend_.CouponUse(p.token_, couponCode); }, std::move(cb));
}

void LocalPlugin::GameLogPart::Save(std::string tableCode, LogParams params, AnswerCallback cb) {
    p.Send(
        "GameLog.Save", [&] { return p.backend_.GameLogSave(p.token_, tableCode, params); }, std::move(cb));
}

// The opening is recorded before the call returns, while onClose comes through the delivery queue
// and so obeys its delay and hold. The user id is kept out of the log line.
void LocalPlugin::OpenHelpDeskPlayerMode(std::string userId, std::function<void()> onClose) {
    // The stand-in screen opens and closes at once; the opening is what tests look at.
    helpDesk_.push_back(std::move(userId));
    engine::LogInfo("Help desk opened (stand-in screen)");
    if (onClose) delivery_.Post(std::move(onClose));
}

}  // namespace services

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/zavod_account_guest.h"
#include "backend/zavod.h"
#include "core/configs.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/storage/Storage.h"
#include "services/LocalBackend.h"
#include "services/LocalPlugin.h"
#include "services/Plugin.h"
#include "services/Services.h"
#include "support/TestGame.h"

// The real backend stand-in behind a recording client, for the tests of the backend
// wrappers: each request is recorded as it is sent (its call, arguments and the request
// count at that moment), and a test may rewrite the answers of a call before the wrapper
// sees them.
namespace qmtest {

// The two parts and every pending callback refer back to this object, so it has to stay at one
// address and outlive the requests it passed on.
class RecordingPlugin : public services::Plugin {
  public:
    struct Sent {
        std::string call;
        std::vector<std::string> args;
        // Read before the request is handed to the inner plugin, so nothing the request itself
        // sets off is counted.
        int countAtSend = 0;
        std::string requestId;  // a charge's request id ("" for other calls)
    };
    // Rewrites an answer of `call` before the wrapper sees it.
    using Rewrite = std::function<void(const std::string& call, services::Answer&)>;

    explicit RecordingPlugin(services::Plugin& inner) : inner_(inner) {}

    std::vector<Sent> sent;
    // Looked up when an answer arrives, not when the request is sent, so a test can set or change
    // it while a request is pending. Left empty, answers pass unchanged.
    Rewrite rewrite;

    // Names in sending order, so a test can compare a whole sequence at once.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (auto& s : sent) out.push_back(s.call);
        return out;
    }

    services::ZavodAccount& Account() override { return account_; }
    // This and the next four go straight to the inner plugin: their calls leave no entry in `sent`
    // and their answers are not rewritten.
    services::ZavodStorage& Storage() override { return inner_.Storage(); }
    services::ZavodLeaderboard& Leaderboard() override { return inner_.Leaderboard(); }
    services::ZavodInbox& Inbox() override { return inner_.Inbox(); }
    services::ZavodCoupon& Coupon() override { return inner_.Coupon(); }
    services::ZavodGameLog& GameLog() override { return inner_.GameLog(); }
    services::ZavodCurrencyManager& CurrencyManager() override { return currency_; }

    void CurrencyAll(services::AnswerCallback cb) override {
        inner_.CurrencyAll(Note("CurrencyAll", {}, std::move(cb)));
    }
    void CurrencyGet(std::string c, services::AnswerCallback cb) override {
        // `c` is copied rather than moved: the evaluation order of the arguments is unspecified,
        // so a move could empty it before Note reads it.
        inner_.CurrencyGet(c, Note("CurrencyGet", {c}, std::move(cb)));
    }
    void CurrencySubtract(std::string c, int64_t price, services::AnswerCallback cb) override {
        // The price is kept as decimal text: subtracting 50 of "gem" records {"gem", "50"}.
        inner_.CurrencySubtract(c, price,
                                Note("CurrencySubtract", {c, std::to_string(price)}, std::move(cb)));
    }
    void OpenHelpDeskPlayerMode(std::string userId, std::function<void()> onClose) override {
        inner_.OpenHelpDeskPlayerMode(std::move(userId), std::move(onClose));
    }

  private:
    // Logs the request and returns the callback to send in place of `cb`. Callers evaluate it
    // before the inner call starts, so the entry exists even if the answer comes back at once.
    services::AnswerCallback Note(std::string call, std::vector<std::string> args,
                                  services::AnswerCallback cb) {
        sent.push_back({call, std::move(args), qm::zavod::CallCount(), ""});
        return [this, call, cb = std::move(cb)](const services::Answer& a) {
            // The answer arrives const, so the rewrite works on a copy and the sender's object
            // stays as it was.
            services::Answer copy = a;
            if (rewrite) rewrite(call, copy);
            cb(copy);
        };
    }
    // Flattens a list into one comparable argument, in list order: 5 gold and 2 gem become
    // "gold=5;gem=2;", and an empty list becomes "". The cast drops any fraction of an amount.
    static std::string Items(const std::vector<services::ItemModel>& items) {
        std::string s;
        for (auto& i : items)
            s += i.currency_code + "=" + std::to_string(static_cast<int64_t>(i.currency_amount)) + ";";
        return s;
    }

    // A nested type may use the outer class's private Note and inner_, which is how its calls land
    // in the shared log.
    struct AccountPart : services::ZavodAccount {
        RecordingPlugin& r;
        explicit AccountPart(RecordingPlugin& p) : r(p) {}
        services::ZavodAccount& in() { return r.inner_.Account(); }
        void GuestSignIn(services::AnswerCallback cb) override {
            in().GuestSignIn(r.Note("GuestSignIn", {}, std::move(cb)));
        }
        void CustomLink(std::string uid, std::string idToken, std::string linkType,
                        services::AnswerCallback cb) override {
            in().CustomLink(uid, idToken, linkType,
                            r.Note("CustomLink", {uid, idToken, linkType}, std::move(cb)));
        }
        void WithDrawal(int period, services::AnswerCallback cb) override {
            in().WithDrawal(period, r.Note("WithDrawal", {std::to_string(period)}, std::move(cb)));
        }
        void WithDrawalRestore(std::string key, services::AnswerCallback cb) override {
            in().WithDrawalRestore(key, r.Note("WithDrawalRestore", {key}, std::move(cb)));
        }
        void NicknameExists(std::string n, services::AnswerCallback cb) override {
            in().NicknameExists(n, r.Note("NicknameExists", {n}, std::move(cb)));
        }
        void NicknamePut(std::string n, bool check, services::AnswerCallback cb) override {
            // `check` is forwarded but not recorded; the entry holds the name alone.
            in().NicknamePut(n, check, r.Note("NicknamePut", {n}, std::move(cb)));
        }
        void NicknameGet(services::AnswerCallback cb) override {
            in().NicknameGet(r.Note("NicknameGet", {}, std::move(cb)));
        }
        void CheckAliveStart(int seconds) override { in().CheckAliveStart(seconds); }
        // This callback takes a bool, not an Answer, so it cannot go through Note.
        void CheckDuplicate(const std::function<void(bool)>& cb) override { in().CheckDuplicate(cb); }
    };
    struct CurrencyPart : services::ZavodCurrencyManager {
        RecordingPlugin& r;
        explicit CurrencyPart(RecordingPlugin& p) : r(p) {}
        void Charge(std::vector<services::ItemModel> items, std::string requestId,
                    services::AnswerCallback cb) override {
            // Must come before the forwarding call, which moves `items` away.
            auto noted = r.Note("Charge", {Items(items)}, std::move(cb));
            // back() is the entry Note has just added; forwarding first could let another request
            // append its own entry and take the id.
            r.sent.back().requestId = requestId;
            r.inner_.CurrencyManager().Charge(std::move(items), std::move(requestId), std::move(noted));
        }
        void Put(std::vector<services::ItemModel> items, services::AnswerCallback cb) override {
            auto noted = r.Note("Put", {Items(items)}, std::move(cb));
            r.inner_.CurrencyManager().Put(std::move(items), std::move(noted));
        }
    };

    services::Plugin& inner_;
    // While the outer object is being built the parts just store this reference; they reach inner_
    // later, when called.
    AccountPart account_{*this};
    CurrencyPart currency_{*this};
};

// A headless runtime, the data folder's storage and the service stand-ins, with the backend
// client behind a RecordingPlugin. Debug lines reach the platform log, so tests can read them.
class ZavodFixture : public ::testing::Test {
  protected:
    static constexpr int64_t kStartMs = 1767225600000;  // 2026-01-01 00:00:00 UTC

    // Runs after all members are built, so the recorder already exists when the global pointer is
    // set to it.
    ZavodFixture() {
        engine::SetLogEcho(false);
        engine::DeviceClock::Set(kStartMs);
        qm::config_system::data()["isLog"] = true;
        qm::zavod::plugin = &recorder;
    }
    ~ZavodFixture() override { engine::SetLogEcho(true); }

    // Runs frames until the step is done (at most `maxFrames`) and answers its value.
    template <class T>
    T Run(engine::Task<T> task, int maxFrames = 600) {
        // The frame limit turns a step that never ends into a test failure instead of a hang. A
        // task already done runs no frame.
        for (int i = 0; i < maxFrames && !task.IsDone(); ++i) runtime.Frame();
        EXPECT_TRUE(task.IsDone()) << "the step did not finish within " << maxFrames << " frames";
        if constexpr (!std::is_void_v<T>) {
            // EXPECT_TRUE does not stop the test, so an unfinished task yields a default value
            // rather than having its result read. T must therefore be default-constructible.
            if (!task.IsDone()) return T{};
            return task.Result();
        }
    }

    // Signs the device's guest in (the session the currency requests act on).
    qm::TextMap SignInGuest() {
        qm::TextMap answer = Run(qm::zavod_account_guest::SignIn());
        // The text after << is evaluated only when the check fails, so a good answer is not
        // touched by the [] lookup.
        EXPECT_FALSE(answer.contains("ERROR_CODE")) << answer["ERROR_CODE"];
        qm::zavod::userInfo = answer;
        return answer;
    }

    services::LocalBackend& backend() { return svc.backend(); }

    // Every log line holding one of `values`, to show that no secret was logged.
    std::vector<std::string> LogLinesHolding(const std::vector<std::string>& values) {
        // Looks in both the engine's log and the tool's messages. Empty values are skipped because
        // find("") matches any line; a line holding two of the values is listed twice.
        std::vector<std::string> found;
        for (auto& line : engine::LogLines())
            for (auto& v : values)
                if (!v.empty() && line.text.find(v) != std::string::npos) found.push_back(line.text);
        for (auto& line : qm::tool::messages())
            for (auto& v : values)
                if (!v.empty() && line.find(v) != std::string::npos) found.push_back(line);
        return found;
    }

    // Declaration order matters: storage and services take the folder's path, and the recorder
    // takes the services' plugin. Destruction runs in reverse, so the folder is removed after
    // everything that uses it.
    TempDir dir;
    engine::Runtime runtime;
    engine::Storage storage{dir.path()};
    services::Services svc{services::ServicesConfig{dir.path(), "", "test-device", 0.1}};
    RecordingPlugin recorder{svc.plugin()};
};

}  // namespace qmtest

/*
 * Wraps another plugin for the account tests. Account, storage, inbox and currency calls go
 * straight to the inner plugin, while the leaderboard, coupon and game-log getters hand out small
 * parts owned by the spy. A part's method writes its request into the shared list through Note,
 * then forwards it with a wrapped callback. When the answer arrives, that callback lets the
 * rewrite hook change a copy before the caller gets it.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/Plugin.h"

// A client in front of another that notes every leaderboard, coupon and game-log request as
// it is sent ("Record T_MAP_GENERAL alice 7"), and may rewrite their answers before the
// wrapper sees them; every other call passes straight through.
namespace qmtest {

class SpyPlugin : public services::Plugin {
  public:
    using Rewrite = std::function<void(const std::string& call, services::Answer&)>;

    // Keeps only a reference, so the inner plugin must outlive the spy.
    explicit SpyPlugin(services::Plugin& inner) : inner_(inner) {}

    std::vector<std::string> sent;
    // Looked up when an answer arrives, not when the request is sent, so a hook set in between
    // still applies. It gets the bare call name, without arguments.
    Rewrite rewrite;

    // The requests of one call name ("Record", "Delete"…), in order.
    std::vector<std::string> Of(const std::string& call) const {
        // The space after the name keeps a longer call name from matching: "Use" finds "Use X1"
        // but would not find "UseAll X1". The equality test catches a request noted without
        // arguments.
        std::vector<std::string> out;
        for (auto& s : sent)
            if (s.rfind(call + " ", 0) == 0 || s == call) out.push_back(s);
        return out;
    }

    services::ZavodAccount& Account() override { return inner_.Account(); }
    services::ZavodStorage& Storage() override { return inner_.Storage(); }
    services::ZavodLeaderboard& Leaderboard() override { return leaderboard_; }
    services::ZavodInbox& Inbox() override { return inner_.Inbox(); }
    services::ZavodCoupon& Coupon() override { return coupon_; }
    services::ZavodGameLog& GameLog() override { return gameLog_; }
    services::ZavodCurrencyManager& CurrencyManager() override { return inner_.CurrencyManager(); }
    void CurrencyAll(services::AnswerCallback cb) override { inner_.CurrencyAll(std::move(cb)); }
    void CurrencyGet(std::string c, services::AnswerCallback cb) override {
        inner_.CurrencyGet(std::move(c), std::move(cb));
    }
    void CurrencySubtract(std::string c, int64_t price, services::AnswerCallback cb) override {
        inner_.CurrencySubtract(std::move(c), price, std::move(cb));
    }
    void OpenHelpDeskPlayerMode(std::string userId, std::function<void()> onClose) override {
        inner_.OpenHelpDeskPlayerMode(std::move(userId), std::move(onClose));
    }

  private:
    // Adds the line at once, so the list follows sending order even if answers come back in
    // another. The returned callback holds this pointer, so the spy must live until the last
    // answer has arrived.
    services::AnswerCallback Note(const std::string& call, const std::string& args,
                                  services::AnswerCallback cb) {
        sent.push_back(args.empty() ? call : call + " " + args);
        return [this, call, cb = std::move(cb)](const services::Answer& a) {
            // The answer comes in as const; the hook edits this copy and the inner plugin's own
            // object stays untouched.
            services::Answer copy = a;
            if (rewrite) rewrite(call, copy);
            cb(copy);
        };
    }
    // Writes whole scores without decimals, so 7.0 gives "7", while 7.5 gives "7.500000".
    static std::string Num(double v) {
        return v == static_cast<double>(static_cast<long long>(v)) ? std::to_string(static_cast<long long>(v))
                                                                   : std::to_string(v);
    }

    struct LeaderboardPart : services::ZavodLeaderboard {
        SpyPlugin& s;
        explicit LeaderboardPart(SpyPlugin& p) : s(p) {}
        void Record(std::string t, std::string id, double score, std::string extra,
                    services::AnswerCallback cb) override {
            // The line is noted before the request is forwarded, so it is in the list even when
            // the inner plugin answers inside the call.
            auto noted =
                s.Note("Record", t + " " + id + " " + Num(score) + " [" + extra + "]", std::move(cb));
            s.inner_.Leaderboard().Record(t, id, score, extra, std::move(noted));
        }
        void Range(std::string t, int a, int b, services::AnswerCallback cb) override {
            auto noted =
                s.Note("Range", t + " " + std::to_string(a) + " " + std::to_string(b), std::move(cb));
            s.inner_.Leaderboard().Range(t, a, b, std::move(noted));
        }
        void Show(std::string t, std::string id, services::AnswerCallback cb) override {
            auto noted = s.Note("Show", t + " " + id, std::move(cb));
            s.inner_.Leaderboard().Show(t, id, std::move(noted));
        }
        void Delete(std::string t, std::string id, services::AnswerCallback cb) override {
            auto noted = s.Note("Delete", t + " " + id, std::move(cb));
            s.inner_.Leaderboard().Delete(t, id, std::move(noted));
        }
    };
    struct CouponPart : services::ZavodCoupon {
        SpyPlugin& s;
        explicit CouponPart(SpyPlugin& p) : s(p) {}
        void Use(std::string code, services::AnswerCallback cb) override {
            auto noted = s.Note("Use", code, std::move(cb));
            s.inner_.Coupon().Use(code, std::move(noted));
        }
    };
    struct GameLogPart : services::ZavodGameLog {
        SpyPlugin& s;
        explicit GameLogPart(SpyPlugin& p) : s(p) {}
        void Save(std::string table, services::LogParams params, services::AnswerCallback cb) override {
            std::string args = table;
            // Entries are written in the order they are held, and before params is moved into the
            // forwarded call.
            for (auto& [k, v] : params.entries) args += " " + k + "=" + v;
            auto noted = s.Note("Save", args, std::move(cb));
            s.inner_.GameLog().Save(table, std::move(params), std::move(noted));
        }
    };

    services::Plugin& inner_;
    // Each part reaches Note and inner_ through its reference to this spy, so the spy must stay at
    // one address while they are in use.
    LeaderboardPart leaderboard_{*this};
    CouponPart coupon_{*this};
    GameLogPart gameLog_{*this};
};

}  // namespace qmtest

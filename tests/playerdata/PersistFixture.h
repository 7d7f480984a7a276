/*
 * Routes the game's backend client through a recorder, so that tests can check which requests were
 * sent and in what order. The fixture points the global client at the probe, which logs selected
 * requests and passes them on to the real local client, so answers and stored data behave as
 * usual. Tests sign in first, since cloud values and file paths belong to an account, then run
 * pipeline calls and read the log. Signing in and seeding cloud values both empty that log, so it
 * holds what the test itself caused.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "backend/zavod.h"
#include "core/cheat_flags.h"
#include "core/states.h"
#include "core/time.h"
#include "engine/Scene.h"
#include "engine/storage/Storage.h"
#include "playerdata/userData.h"
#include "playerdata/userData_transfer.h"
#include "playerdata/zavod_data.h"
#include "support/BackendFixture.h"

// The backend stand-in behind a client that records the storage and leaderboard requests in
// the order they are sent ("Save player_stats", "Load quest_force", "Record <table>"), with
// the trusted clock on a service host answering the device clock. Tests of the player-data
// pipeline act on a signed-in guest.
namespace persisttest {

// Wraps a client it does not own, which must outlive it. Storage, leaderboard and currency manager
// are replaced by recording parts, while account, inbox, coupon and game log are handed out
// directly, so requests made through those leave no entry.
class StorageProbe : public services::Plugin {
  public:
    explicit StorageProbe(services::Plugin& inner) : inner_(inner) {}

    std::vector<std::string> calls;
    // The last value sent per key and the private flag it carried.
    std::map<std::string, std::pair<std::string, bool>> sentValues;

    // The requests whose name starts with `prefix`, in order.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> out;
        // A match counts at position 0 alone, but the prefix may end inside a key: "Save quest"
        // also finds "Save quest_force".
        for (auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    services::ZavodAccount& Account() override { return inner_.Account(); }
    services::ZavodStorage& Storage() override { return storage_; }
    services::ZavodLeaderboard& Leaderboard() override { return board_; }
    services::ZavodInbox& Inbox() override { return inner_.Inbox(); }
    services::ZavodCoupon& Coupon() override { return inner_.Coupon(); }
    services::ZavodGameLog& GameLog() override { return inner_.GameLog(); }
    services::ZavodCurrencyManager& CurrencyManager() override { return currency_; }
    // The currency calls made on the client itself are forwarded without an entry; Charge and Put
    // on the currency manager are the ones logged.
    void CurrencyAll(services::AnswerCallback cb) override { inner_.CurrencyAll(std::move(cb)); }
    void CurrencyGet(std::string c, services::AnswerCallback cb) override {
        inner_.CurrencyGet(c, std::move(cb));
    }
    void CurrencySubtract(std::string c, int64_t price, services::AnswerCallback cb) override {
        inner_.CurrencySubtract(c, price, std::move(cb));
    }
    void OpenHelpDeskPlayerMode(std::string userId, std::function<void()> onClose) override {
        inner_.OpenHelpDeskPlayerMode(std::move(userId), std::move(onClose));
    }

  private:
    // Each request is logged before it is forwarded, so one that fails later is still in the list,
    // and the entry exists by the time the callback runs.
    struct StoragePart : services::ZavodStorage {
        StorageProbe& p;
        explicit StoragePart(StorageProbe& probe) : p(probe) {}
        void Save(std::string key, std::string value, bool isPrivate, services::AnswerCallback cb) override {
            p.calls.push_back("Save " + key);
            // A second save of the same key overwrites this entry, while calls keeps both
            // requests.
            p.sentValues[key] = {value, isPrivate};
            p.inner_.Storage().Save(key, value, isPrivate, std::move(cb));
        }
        void Load(std::string key, services::AnswerCallback cb) override {
            p.calls.push_back("Load " + key);
            p.inner_.Storage().Load(key, std::move(cb));
        }
        void Delete(std::string key, services::AnswerCallback cb) override {
            p.calls.push_back("Delete " + key);
            p.inner_.Storage().Delete(key, std::move(cb));
        }
    };
    struct BoardPart : services::ZavodLeaderboard {
        StorageProbe& p;
        explicit BoardPart(StorageProbe& probe) : p(probe) {}
        services::ZavodLeaderboard& in() { return p.inner_.Leaderboard(); }
        // The entry names the table but not the id or score. Range, Show and Delete pass through
        // unlogged.
        void Record(std::string table, std::string id, double score, std::string extra,
                    services::AnswerCallback cb) override {
            p.calls.push_back("Record " + table);
            in().Record(table, id, score, extra, std::move(cb));
        }
        void Range(std::string table, int a, int b, services::AnswerCallback cb) override {
            in().Range(table, a, b, std::move(cb));
        }
        void Show(std::string table, std::string id, services::AnswerCallback cb) override {
            in().Show(table, id, std::move(cb));
        }
        void Delete(std::string table, std::string id, services::AnswerCallback cb) override {
            in().Delete(table, id, std::move(cb));
        }
    };
    struct CurrencyPart : services::ZavodCurrencyManager {
        StorageProbe& p;
        explicit CurrencyPart(StorageProbe& probe) : p(probe) {}
        void Charge(std::vector<services::ItemModel> items, std::string requestId,
                    services::AnswerCallback cb) override {
            // Just the bare word is logged, so a test can check that a charge was sent and when,
            // but not its items.
            p.calls.push_back("Charge");
            p.inner_.CurrencyManager().Charge(std::move(items), std::move(requestId), std::move(cb));
        }
        void Put(std::vector<services::ItemModel> items, services::AnswerCallback cb) override {
            p.calls.push_back("Put");
            p.inner_.CurrencyManager().Put(std::move(items), std::move(cb));
        }
    };

    services::Plugin& inner_;
    // The parts keep a reference to this probe, so it has to stay where it was built for as long
    // as a client uses it.
    StoragePart storage_{*this};
    BoardPart board_{*this};
    CurrencyPart currency_{*this};
};

class PersistTest : public qmtest::ZavodFixture {
  protected:
    PersistTest() {
        // The probe is a member and therefore already built when this body runs.
        qm::zavod::plugin = &probe;
        qm::time::url = "";
        qm::states::time = &engine::CreateObject("_system").AddComponent<qm::time>();
    }
    ~PersistTest() override {
        // These globals outlive the fixture, so the clock pointer must not be left behind, and a
        // cheat flag set by one test must not reach the next.
        qm::states::time = nullptr;
        qm::cheat_flags::isCheat = false;
    }

    // Signs the guest in and clears what the sign-in sent.
    void SignIn() {
        SignInGuest();
        // This empties calls alone; sentValues keeps what was recorded earlier.
        probe.calls.clear();
    }
    engine::Files& files() { return storage.files(); }
    // The path contains the signed-in account's id, so ask for it after SignIn.
    std::string GroupFile(const std::string& key) { return qm::userData_transfer::GetPath_saveFile(key); }
    // A missing file and an empty one both give an empty text.
    std::string FileText(const std::string& path) { return files().ReadText(path).value_or(""); }
    // The value the cloud holds under the key for the signed-in account ("" when none).
    std::string Cloud(const std::string& key) {
        auto f = Run(qm::zavod_data::Fetch(key));
        // A failed read gives an empty text too, as does a stored empty value. Tests that must
        // tell these apart use Fetch and look at read.
        return f.read == qm::Read::Found ? f.text : "";
    }
    // Stores a cloud value as the signed-in account.
    void PutCloud(const std::string& key, const std::string& value) {
        bool ok = false;
        // Goes straight to storage, so the value is stored exactly as given, and a compressed one
        // needs its prefix from the caller.
        probe.Storage().Save(key, value, true, [&](const services::Answer& a) { ok = a.ok(); });
        // The answer arrives while frames run, so this waits up to 60 of them, which RunFor counts
        // as one second.
        for (int i = 0; i < 60 && !ok; ++i) runtime.Frame();
        ASSERT_TRUE(ok);
        // Drops the seeding request, and with it any calls recorded before.
        probe.calls.clear();
    }
    // Runs frames for `seconds` of (virtual) real time.
    void RunFor(double seconds) { runtime.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    StorageProbe probe{svc.plugin()};
};

}  // namespace persisttest

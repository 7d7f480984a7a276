#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Statics.h"

// The guard of every payout button against a second press. The waiting overlay cannot be it:
// it is one flag that each resource change takes down when it ends, so it is off again while
// a payout still has steps to go. A payout runs under its name ("AD_CHARGE_STONEDEATH",
// "shop_61", ...) from the press until its last step; a press of a button whose payout runs
// is ignored. Buttons that change the same balances share one name. Main thread only.
namespace qm::Payout {

// The payouts running now, by name.
inline std::set<std::string, std::less<>> running;
inline const engine::StartValues startValues{running};

// Holds a payout's name for as long as it lives (also when the step that holds it is stopped).
// An empty Running means the payout ran already and this press is to be ignored.
class Running {
  public:
    Running() = default;
    explicit Running(std::string name) : name_(std::move(name)) {}
    Running(Running&& o) noexcept : name_(std::move(o.name_)) { o.name_.clear(); }
    Running& operator=(Running&& o) noexcept {
        if (this != &o) {
            Release();
            name_ = std::move(o.name_);
            o.name_.clear();
        }
        return *this;
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    ~Running() { Release(); }

    // This press holds the payout.
    explicit operator bool() const { return !name_.empty(); }

  private:
    void Release() {
        if (!name_.empty()) running.erase(name_);
        name_.clear();
    }
    std::string name_;
};

// Starts the payout `name`: a Running that holds it, or an empty one (with a log line) while a
// payout of that name runs.
Running Start(std::string name);
// A payout of that name runs.
inline bool IsRunning(std::string_view name) {
    return running.find(name) != running.end();
}

}  // namespace qm::Payout

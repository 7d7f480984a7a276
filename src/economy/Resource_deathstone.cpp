// The death-stone regeneration and the daily refill of the resource facade.
#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <utility>

#include "core/configs.h"
#include "core/tool.h"
#include "economy/Resource.h"
#include "playerdata/TimeManager_stamp.h"

namespace qm::Resource {
namespace {

// Real seconds a finished regeneration run keeps others out.
constexpr double kHoldSeconds = 2.0;

struct DailyTarget {
    const char* key;
    int target;
};
// The daily refill, in the order it runs.
constexpr std::array<DailyTarget, 6> kDailyTargets = {{
    {"sweep", 2 * kSweepMax},
    {"stone_death", kStoneDeathMax},
    {"CHARGELEFT_DSTONE_DAILY_GEM", 10},
    {"CHARGELEFT_DSTONE_DAILY_AD", 5},
    {"CHARGELEFT_SWEEP_DAILY_AD", 1},
    {"CHARGELEFT_SWEEP_DAILY_GEM", 2},
}};

// One regeneration run without its guard and hold.
engine::Task<void> Regenerate() {
    engine::Task<std::optional<int>> read = getValue("stone_death");
    const std::optional<int> balance = co_await std::move(read);
    if (!balance) {
        tool::show_error("CHARGE DEATHSTONE : NO BALANCE, NOTHING CHANGED");
        co_return;
    }
    if (*balance < kStoneDeathMax) {
        const int period = configs::cool_charge_deathstone;
        engine::Task<int64_t> left = TimeManager_stamp::leftSec(kStampDeathstone, period);
        const int64_t leftSec = co_await std::move(left);
        tool::tshow("leftSec_dstone_chargeCool : " + std::to_string(leftSec));
        if (leftSec < 0) {
            const int64_t overdue = -leftSec;
            const int64_t due = overdue / period + 1;
            const int32_t runPart = static_cast<int32_t>(overdue % period);
            const int amount = static_cast<int>(std::min<int64_t>(due, kStoneDeathMax - *balance));
            engine::Task<Change> charge = Increase("stone_death", amount);
            // The stamp moves on only with the stones: after a failure they are due next run.
            const Change added = co_await std::move(charge);
            if (added.all()) {
                engine::Task<void> check = TimeManager_stamp::Check(kStampDeathstone, -runPart);
                co_await std::move(check);
            }
        }
        engine::Task<void> ui = SetUI("stone_death");
        co_await std::move(ui);
    } else if (*balance > kStoneDeathMax) {
        // Taking stones from a full balance restarts the stamp (Decrease does it on success).
        engine::Task<Change> trim = Decrease("stone_death", *balance - kStoneDeathMax);
        co_await std::move(trim);
    } else {
        engine::Task<void> check = TimeManager_stamp::Check(kStampDeathstone, 0);
        co_await std::move(check);
    }
}

}  // namespace

engine::Task<void> ChargeDeathstone_byTime() {
    bool checkedToday = false;
    std::string failure;
    try {
        engine::Task<bool> checked = TimeManager_stamp::IsCheckedToday_daily();
        checkedToday = co_await std::move(checked);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        tool::show_error("CHARGE DEATHSTONE FAIL : " + failure);
        co_return;
    }
    if (!checkedToday || isCharging_deathstone) co_return;
    isCharging_deathstone = true;
    try {
        engine::Task<void> run = Regenerate();
        co_await std::move(run);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // The guard is cleared after every run that set it, also one that failed.
    if (!failure.empty()) tool::show_error("CHARGE DEATHSTONE FAIL : " + failure);
    co_await engine::wait_real(kHoldSeconds);
    isCharging_deathstone = false;
}

engine::Task<void> Charge_full() {
    for (const DailyTarget& row : kDailyTargets) {
        engine::Task<std::optional<int>> read = getValue(row.key);
        const std::optional<int> balance = co_await std::move(read);
        if (!balance) {
            tool::show_error(std::string("CHARGE FULL : NO BALANCE OF ") + row.key + ", NOT REFILLED");
            continue;
        }
        if (row.target - *balance <= 0) continue;
        engine::Task<Change> charge = Increase(row.key, row.target - *balance);
        co_await std::move(charge);
    }
    // The stage map's buttons and sweep counter are redrawn here once the stage map exists.
    engine::Task<void> ui = SetUI_all();
    co_await std::move(ui);
}

}  // namespace qm::Resource

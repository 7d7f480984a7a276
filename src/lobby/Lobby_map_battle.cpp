// The stage map's door into a battle or a sweep: the prices, the gates of a battle press
// with their refusal toasts, the hand-over, the sweep press and the daily refill of the
// infinite-mode consolation rewards.
#include <optional>
#include <string>

#include "core/Toast.h"
#include "core/configs.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "engine/Log.h"
#include "lobby/Hooks.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_map_special.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"

namespace qm::Lobby_map {
namespace {

using ui_path::Replace;

constexpr int kInfiniteLevel = 5;
// Must equal the constant of the same name in Lobby_map.cpp, which draws the lock on the boss
// page.
constexpr int kBossLevel = 20;

void Refuse(const std::string& text) {
    Toast::Show(text, "negative");
}

// Text 265 with the missing thing named.
void RefuseShortage(int nameId) {
    Refuse(Replace(json::strUI(265), "{name}", json::strUI(nameId)));
}

// False when every stage is cleared, since the selection then lies one past the end.
bool SelectedStageExists() {
    const int stage = selected_stageId();
    return stage >= 0 && stage < StageCount(selected_map_type);
}

}  // namespace

// Types not named here are the special maps, which are free. SetUI_btns hides the price at 0.
int price_battle() {
    const std::string& type = selected_map_type;
    if (type == "general" || type == "tiny") return 10;
    if (type == "boss") return 15;
    return 0;
}

int price_sweep() {
    return price_battle();
}

void Press_battle() {
    Process_battle().Detach();
}

// The gates run from the stone balance to the map type's own conditions, and the first that fails
// shows its toast and ends the press. The stones are only compared with the price here, not taken.
engine::Task<void> Process_battle() {
    const int price = price_battle();
    const std::optional<int> stones = co_await Resource::getValue("stone_death");
    // The balance is needed even on the free maps, so a failed read stops a battle there too.
    if (!stones) co_return;  // the read logged why
    if (*stones < price) {
        RefuseShortage(7055);
        co_return;
    }
    const std::string type = selected_map_type;
    // Level ids count from 0, while both limits are levels as the player sees them.
    const int level = userData::level_id() + 1;
    if (type == "general" || type == "tiny") {
        if (!SelectedStageExists()) {
            Refuse(json::strUI(43));
            co_return;
        }
    } else if (type == "boss") {
        if (level < kBossLevel) {
            Refuse(Replace(json::strUI(7089), "##", tool::StrN(kBossLevel)));
            co_return;
        }
        if (!SelectedStageExists()) {
            Refuse(json::strUI(43));
            co_return;
        }
    } else if (type == "infinite") {
        if (level < kInfiniteLevel) {
            Refuse(Replace(json::strUI(7089), "##", tool::StrN(kInfiniteLevel)));
            co_return;
        }
    } else if (const Lobby_map_special::Challenge* c = Lobby_map_special::challenge(type)) {
        // The lock is tested before the cool-time, so a locked challenge names its unlock
        // condition and the time stamp is not read.
        if (!Lobby_map_special::IsUnlocked(*c)) {
            const int mapNameId = c->sourceMap == "tiny" ? 9002 : 9001;
            Refuse(Replace(Replace(json::strUI(9007), "##", json::strUI(mapNameId)), "$$",
                           tool::StrN(c->unlockCleared)));
            co_return;
        }
        // The cool-time is looked up by map type, and at() throws std::out_of_range for a
        // challenge without an entry.
        const bool over = co_await TimeManager_stamp::isFinish(type, config_cooltime::values().at(type));
        if (!over) {
            Refuse(json::strUI(9013));
            co_return;
        }
    } else {
        co_return;
    }
    Begin_battle();
}

// Makes no tests of its own, so the gates in Process_battle must have passed. Hiding the window
// leaves the selection untouched, which is why it can still be read for the hand-over.
void Begin_battle() {
    Hide();
    Lobby::Hide_hud();
    lobby_hooks::beginBattle(selected_map_type, selected_stageId());
}

// Tickets are tested before stones, so a player short of both is told only about the tickets.
// Neither is taken here.
engine::Task<void> Press_sweep() {
    const std::optional<int> tickets = co_await Resource::getValue("sweep");
    if (!tickets) co_return;
    if (*tickets <= 0) {
        RefuseShortage(242);
        co_return;
    }
    const std::optional<int> stones = co_await Resource::getValue("stone_death");
    if (!stones) co_return;
    if (*stones < price_sweep()) {
        RefuseShortage(225);
        co_return;
    }
    lobby_hooks::showSweep();
}

engine::Task<void> Charge_infiniteFailReward() {
    userData::countInfiniteFailRewardDaily(configs::INFINITE_FAIL_REWARD_COUNT_LIMIT_DAILY);
    co_await TimeManager_stamp::Check("LASTTIME_CHANGED_INFINITE_FAIL_REWARD", 0);
}

engine::Task<void> Process_sweep() {
    const std::optional<int> stones = co_await Resource::getValue("stone_death");
    // Unlike Press_sweep, a shortage ends this without a toast.
    if (!stones || *stones < price_sweep()) co_return;
    // A sweep must never cost stones and pay nothing: the result opens only once they are taken.
    auto pay = Resource::Decrease("stone_death", price_sweep());
    // A failed payment ends the sweep before the result is opened.
    const bool paid = (co_await std::move(pay)).all();
    if (!paid) co_return;
    auto result = lobby_hooks::showResult("clear", 700);
    co_await std::move(result);
}

}  // namespace qm::Lobby_map

/*
 * Checks that starting the game fills the function slots through which lower layers call code they
 * don't link to directly. AllHooks pairs each slot's name with two closures, one that empties it
 * and one that tells whether it is filled. The test empties the slots, constructs a TestGame and
 * then asks each slot again, so a slot found filled was filled by that construction. The slots are
 * global state shared with other tests in the same process, which is why they are installed again
 * at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounts/Hooks.h"
#include "backend/Hooks.h"
#include "basecamp/Hooks.h"
#include "core/Hooks.h"
#include "economy/Hooks.h"
#include "game/Boot.h"
#include "lobby/Hooks.h"
#include "meta/Hooks.h"
#include "playerdata/Hooks.h"
#include "support/TestGame.h"

namespace {

// Each hook by name, with a way to empty it and to tell whether it is filled.
struct Hook {
    // Printed when the check fails, so it should lead straight to the slot.
    std::string name;
    std::function<void()> clear;
    std::function<bool()> filled;
};

// Both closures capture the slot by reference, so they act on the global itself and it must
// outlive the Hook. F has to accept nullptr and convert to bool, which is why the counterPosts
// container gets a handwritten entry: it counts as filled only at exactly 6 elements, so 5 or 7
// fail.
template <class F>
Hook Of(std::string name, F& hook) {
    return {std::move(name), [&hook] { hook = nullptr; }, [&hook] { return static_cast<bool>(hook); }};
}

// The list is kept by hand: a hook without an entry here is neither emptied nor checked.
std::vector<Hook> AllHooks() {
    using namespace qm;
    return {Of("core.strUI", core_hooks::strUI),
            Of("core.waveRunsUnpaused", core_hooks::waveRunsUnpaused),
            Of("core.fixedSpriteOrder", core_hooks::fixedSpriteOrder),
            Of("core.playSfx", core_hooks::playSfx),
            Of("core.check_firebase_setting", core_hooks::check_firebase_setting),
            Of("core.check_chargeDeathstone", core_hooks::check_chargeDeathstone),
            Of("core.check_upload_playdata", core_hooks::check_upload_playdata),
            Of("backend.callCount", backend_hooks::callCount),
            Of("backend.setCallCount", backend_hooks::setCallCount),
            Of("playerdata.afterReload", playerdata_hooks::afterReload),
            {"playerdata.counterPosts", [] { playerdata_hooks::counterPosts.clear(); },
             [] { return playerdata_hooks::counterPosts.size() == 6; }},
            Of("accounts.prepare", accounts_hooks::prepare),
            Of("accounts.refreshLobby", accounts_hooks::refreshLobby),
            Of("accounts.setUI_resources", accounts_hooks::setUI_resources),
            Of("accounts.refreshLobbyAccount", accounts_hooks::refreshLobbyAccount),
            Of("accounts.nicknameChanged", accounts_hooks::nicknameChanged),
            Of("economy.showRewarded", economy_hooks::showRewarded),
            Of("economy.refreshMapResources", economy_hooks::refreshMapResources),
            Of("economy.refreshShopResources", economy_hooks::refreshShopResources),
            Of("economy.refreshAfterGrant", economy_hooks::refreshAfterGrant),
            Of("meta.lobbyButton", meta_hooks::lobbyButton),
            Of("meta.checkLobbyItems", meta_hooks::checkLobbyItems),
            Of("meta.giveUp", meta_hooks::giveUp),
            Of("meta.resetAndRestart", meta_hooks::resetAndRestart),
            Of("meta.restartTitle", meta_hooks::restartTitle),
            Of("basecamp.showTutorial", basecamp_hooks::showTutorial),
            Of("basecamp.mapShown", basecamp_hooks::mapShown),
            Of("basecamp.refreshMapDeck", basecamp_hooks::refreshMapDeck),
            Of("basecamp.refreshMap", basecamp_hooks::refreshMap),
            Of("basecamp.dropInventoryCard", basecamp_hooks::dropInventoryCard),
            Of("basecamp.pressInventoryItem", basecamp_hooks::pressInventoryItem),
            Of("lobby.prepareScene", lobby_hooks::prepareScene),
            Of("lobby.beginBattle", lobby_hooks::beginBattle),
            Of("lobby.showSweep", lobby_hooks::showSweep),
            Of("lobby.showResult", lobby_hooks::showResult)};
}

// The game's start fills every hook of the lower layers, whatever was in them before.
TEST(Hooks, TheGamesStartInstallsEveryHook) {
    // Declared before the game, so it is destroyed after it, and the hooks are back in place for
    // later tests however this one ends.
    struct Reinstall {
        ~Reinstall() { qm::Boot::Install_hooks(); }
    } reinstall;
    for (const Hook& h : AllHooks()) h.clear();
    qmtest::TestGame game;
    // EXPECT rather than ASSERT, so one run names every empty hook.
    for (const Hook& h : AllHooks()) EXPECT_TRUE(h.filled()) << h.name;
}

}  // namespace

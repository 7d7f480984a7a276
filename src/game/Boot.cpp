/*
 * Ties the layers together at start. One half registers component names by running each group's
 * registration in turn; the other fills the function slots declared in the lower layers' Hooks
 * headers with calls into higher layers, so a lower layer calls its slot without including the
 * code above it. The Install groups only assign, so the work behind a hook runs when the hook is
 * called, not here. Small coroutines join several calls where one hook has to refresh more than
 * one thing.
 */
#include "game/Boot.h"

#include <string>
#include <string_view>
#include <utility>

#include "accounts/Hooks.h"
#include "accounts/zavod_rank.h"
#include "backend/Hooks.h"
#include "basecamp/Hooks.h"
#include "basecamp/Types_basecamp.h"
#include "battle/Battle.h"
#include "battle/Dialog_result.h"
#include "battle/Dialog_sweep.h"
#include "battle/Tutorial.h"
#include "battle/Types_battle.h"
#include "battle/Unit.h"
#include "core/GameTypes.h"
#include "core/Hooks.h"
#include "economy/Hooks.h"
#include "economy/Lobby_shop_tap.h"
#include "economy/Resource.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/Ingame.h"
#include "game/System_checker.h"
#include "game/states_startup.h"
#include "game/userData_fix.h"
#include "lobby/Hooks.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_account.h"
#include "lobby/Lobby_inventory.h"
#include "lobby/Lobby_inventory_boxes.h"
#include "lobby/Lobby_inventory_items.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_shop.h"
#include "lobby/Title.h"
#include "lobby/Types_shop.h"
#include "lobby/ads.h"
#include "meta/Hooks.h"
#include "meta/Quest.h"
#include "meta/Setting.h"
#include "meta/Setting_account.h"
#include "playerdata/Hooks.h"
#include "playerdata/Sound.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"

namespace qm::GameTypes {

void RegisterAll() {
    RegisterCore();
    RegisterBattle();
    RegisterDialogs();
    RegisterPlacement();
    RegisterTower();
    RegisterEnemies();
    RegisterBehavioursA();
    RegisterBehavioursB();
    RegisterShop();
    RegisterBasecamp();
}

}  // namespace qm::GameTypes

namespace qm::Boot {
namespace {

// After a sign-in: the account's panels, then the lobby's map tab.
engine::Task<void> RefreshLobby() {
    // The calls below start only after this task has completed, so the account's panels are done
    // before the map tab is opened.
    engine::Task<void> block = Setting_account::RefreshUI_account();
    co_await std::move(block);
    Lobby_account::SetUI();
    Lobby::Press_menu("map");
}

engine::Task<void> RefreshShopResources() {
    // With the shop closed the coroutine ends at once, so a caller can await the hook in either
    // case.
    if (Lobby_shop::isShow()) {
        engine::Task<void> shop = Lobby_shop::SetUI_resource();
        co_await std::move(shop);
    }
}

engine::Task<void> CheckLobbyItems() {
    // The weekly check starts only when the daily one has finished; within one call they do not
    // overlap.
    co_await Lobby::Check_dailyItems();
    co_await Lobby::Check_weeklyItems();
}

void InstallCore() {
    core_hooks::strUI = [](int id) { return json::strUI(id); };
    // Both conditions must hold: a started wave with the settings showing answers false, and so
    // does a moment between waves.
    core_hooks::waveRunsUnpaused = [] { return Battle::isStartedWave && !Setting::isShow(); };
    core_hooks::fixedSpriteOrder = [](engine::GameObject& parent) {
        // A parent without a Unit gives a null pointer and answers false, as does a unit whose
        // item_id is 26; a unit with item_id 7 answers true.
        const Unit* unit = parent.GetComponent<Unit>();
        return unit && unit->item_id != 26;
    };
    core_hooks::playSfx = [](std::string_view type) { Sound::Playsfx(type); };
    // These three checks are coroutines behind hooks that return nothing. Detach lets each run on
    // by itself, so the caller neither waits nor gets a result.
    core_hooks::check_firebase_setting = [] { System_checker::Check_firebase_setting().Detach(); };
    core_hooks::check_chargeDeathstone = [] { System_checker::Check_chargeDeathstone().Detach(); };
    core_hooks::check_upload_playdata = [] { System_checker::Check_upload_playdata().Detach(); };
}

void InstallBackendAndPlayerData() {
    backend_hooks::callCount = [] { return userData::count_callnanoo(); };
    backend_hooks::setCallCount = [](int count) { userData::count_callnanoo(count); };
    playerdata_hooks::afterReload = [] { userData_fix::Fix(); };
    // The six entries are assigned as a whole, so installing the hooks again does not double them.
    playerdata_hooks::counterPosts = {zavod_rank::Post_sink_gem, zavod_rank::Post_sink_diamond,
                                      zavod_rank::Post_watch_ad, zavod_rank::Post_purchase,
                                      zavod_rank::Post_battle,   zavod_rank::Post_openbox};
}

void InstallAccountsAndEconomy() {
    accounts_hooks::prepare = [] { states::Prepare(); };
    // The coroutine itself is assigned, so the caller receives its task and can wait for the
    // complete refresh.
    accounts_hooks::refreshLobby = RefreshLobby;
    accounts_hooks::setUI_resources = [] { return Resource::SetUI_all(); };
    accounts_hooks::refreshLobbyAccount = [] { Lobby_account::SetUI(); };
    accounts_hooks::nicknameChanged = [] { Quest::Check_nickname(); };
    economy_hooks::showRewarded = [](std::string key) { return ads::Show_rewarded(std::move(key)); };
    economy_hooks::refreshMapResources = [] { return Lobby_map::SetUI_resource(); };
    economy_hooks::refreshShopResources = RefreshShopResources;
    // Each view is redrawn only while it is showing. The box refresh is a coroutine and is
    // detached because this hook returns nothing.
    economy_hooks::refreshAfterGrant = [] {
        if (Lobby_shop::isShow()) Lobby_shop_tap::SetUI();
        if (Lobby_inventory::isShow()) Lobby_inventory_boxes::RefreshUI_items().Detach();
    };
}

void InstallMetaBasecampLobby() {
    meta_hooks::lobbyButton = [](std::string_view name) { return Lobby::btns(name); };
    meta_hooks::checkLobbyItems = CheckLobbyItems;
    meta_hooks::giveUp = [] { Battle::GiveUp(); };
    meta_hooks::resetAndRestart = [] { Ingame::ResetAndRestart(); };
    meta_hooks::restartTitle = [] { Title::Show_restart(); };
    basecamp_hooks::showTutorial = [](int topic) { Tutorial::Show(topic); };
    basecamp_hooks::mapShown = [] { return Lobby_map::isShow(); };
    basecamp_hooks::refreshMapDeck = [] { Lobby_map::SetUI_deck(); };
    basecamp_hooks::refreshMap = [] { Lobby_map::SetUI(); };
    basecamp_hooks::dropInventoryCard = [](int uniqueId) {
        if (!Lobby_inventory_items::isShow()) return;
        auto& cards = Lobby_inventory_items::pool_items();
        if (auto it = cards.find(uniqueId); it != cards.end()) {
            // A pool entry may hold no object, so only a present one is destroyed. The entry is
            // erased in both cases, and last, because erasing makes the iterator unusable.
            if (it->second) engine::Destroy(*it->second);
            cards.erase(it);
        }
    };
    basecamp_hooks::pressInventoryItem = [](const std::string& category, int uniqueId) {
        Lobby_inventory_items::Press_item(category, uniqueId);
    };
    lobby_hooks::prepareScene = [] { states::Prepare_scene(); };
    lobby_hooks::beginBattle = [](std::string_view mapType, int stageId) { Battle::Begin(mapType, stageId); };
    lobby_hooks::showSweep = [] { Dialog_sweep::Show(); };
    lobby_hooks::showResult = [](std::string type, int record_sec) {
        return Dialog_result::Show(std::move(type), record_sec);
    };
}

}  // namespace

// The four groups fill separate sets of slots, so their order does not matter.
void Install_hooks() {
    InstallCore();
    InstallBackendAndPlayerData();
    InstallAccountsAndEconomy();
    InstallMetaBasecampLobby();
}

}  // namespace qm::Boot

#include "game/Ingame.h"
#include "battle/Dialog_result.h"

#include "core/Timeback.h"
#include "core/Timespeed.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "game/cheat.h"
#include "game/states_startup.h"
#include "game/userData_fix.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_account.h"
#include "meta/Collection.h"
#include "meta/Notice.h"
#include "meta/Postbox.h"
#include "meta/Setting.h"
#include "playerdata/Sound.h"
#include "playerdata/userData.h"
#include "playerdata/userData_sys.h"
#include "playerdata/userData_transfer.h"
#include "sheets/v_sprite.h"

namespace qm {
engine::Task<void> Ingame::Pre() {
    co_await states::Guard("INGAME", PreSteps());
}

engine::Task<void> Ingame::PreSteps() {
    tool::tshow("INGAME START.");
    co_await userData::Load();
    // The one stop point of the start: a load that did not finish whole leaves its message on
    // screen, and nothing after it runs.
    if (userData::loadState != userData::LoadState::Loaded) {
        tool::tshow("INGAME START STOPPED : the player data did not load");
        co_return;
    }
    // Started, not awaited: later migrations may still run once the lobby is up.
    userData_fix::Fix();
    v_sprite::Pre();
    Collection::Pre();
    engine::GameObject& host = gameObject();
    host.AddComponent<cheat>();
    if (!host.GetComponent<Timespeed>()) host.AddComponent<Timespeed>();
    if (engine::GameObject* world = v::trIngame())
        if (auto* animator = world->GetComponent<engine::anim::Animator>()) animator->SetEnabled(false);
    Setting::Pre();
    Lobby_account::SetUI();
    tool::Timeback(0.5f, true, [] { states::Guard("LOBBY", Lobby::Begin()).Detach(); });
    states::isPlay = true;
    Sound::Pre();
    isTimer = true;
    Notice::Show_lastone();
    Postbox::Check_new();
    // Rewards of a result window the last run closed before they were paid.
    Dialog_result::Pay_owed().Detach();
}

void Ingame::Update() {
    if (!states::isPlay || !isTimer) return;
    timer += static_cast<float>(engine::Time::unscaledDeltaTime());
    if (timer > 1) {
        // The part above one second is dropped, so a count takes a little over a second.
        userData::playtime(userData::playtime() + 1);
        timer = 0;
    }
}

void Ingame::OnApplicationPause(bool paused) {
    // A paused game may be stopped without a word: the queued group files go to disk first.
    if (paused) userData_transfer::FlushWrites();
    if (!states::isPlay) return;
    if (paused) userData_sys::Save();
    states::isPause = paused;
}

void Ingame::OnApplicationFocus(bool focused) {
    if (!states::isPlay) return;
    if (focused) {
        tool::tshow("Application gained focus.");
    } else {
        userData_sys::Save();
        tool::tshow("Application lost focus.");
    }
    states::isPause = !focused;
}

void Ingame::OnApplicationQuit() {
    userData_transfer::FlushWrites();
    if (!states::isPlay) return;
    userData_sys::Save();
}

void Ingame::ResetAndRestart() {
    tool::tshow(" Hide screen.");
    tool::tshow(" Show screen");
}

}  // namespace qm

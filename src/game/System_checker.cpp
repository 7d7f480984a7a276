/*
 * Turns the remote switches held in configs into what the player sees, and supplies the bodies of
 * the clock's repeating tasks. The three switch checks work at once on the values already loaded,
 * while Check_firebase_setting waits for a fetch before it runs them. Each task looks at
 * replaceBody first, so a replacement stands in for the whole body.
 */
#include "game/System_checker.h"

#include "accounts/firebase_remote.h"
#include "core/Dialog_system.h"
#include "core/configs.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "playerdata/userData_transfer.h"

namespace qm::System_checker {
namespace {

const char* Text(bool on) {
    return on ? "True" : "False";
}

}  // namespace

bool Check_isBreaktime() {
    tool::tshow(std::string("CHECK. IS BREAKTIME : ") + Text(configs::IS_BREAKTIME));
    if (configs::IS_BREAKTIME) Dialog_system::Show_breaktime();
    return configs::IS_BREAKTIME;
}

bool Check_isUsersKickAll() {
    tool::tshow(std::string("CHECK. IS KICK USERS ALL : ") + Text(configs::IS_KICK_USERS_ALL));
    if (configs::IS_KICK_USERS_ALL) Dialog_system::Show_breaktime();
    return configs::IS_KICK_USERS_ALL;
}

bool Check_isNotice() {
    tool::tshow(std::string("CHECK. IS NOTICE : ") + Text(configs::IS_NOTICE));
    // A missing interface root or button skips only the display; the switch is still returned.
    if (engine::GameObject* ui = v::trUI())
        if (engine::GameObject* button = engine::Find(*ui, "window/hud/top/btn_notice"))
            button->SetActive(configs::IS_NOTICE);
    return configs::IS_NOTICE;
}

engine::Task<void> Check_firebase_setting() {
    if (replaceBody) co_return co_await replaceBody("Check_firebase_setting");
    co_await firebase_remote::FetchRemoteConfigData();
    // Here the notice comes first; at start-up maintenance does.
    Check_isNotice();
    // Both checks show the same message, so kick-all is looked at only when break time is off.
    if (!Check_isBreaktime()) Check_isUsersKickAll();
}

engine::Task<void> Check_chargeDeathstone() {
    if (replaceBody) co_return co_await replaceBody("Check_chargeDeathstone");
    co_await Resource::ChargeDeathstone_byTime();
}

engine::Task<void> Check_upload_playdata() {
    if (replaceBody) co_return co_await replaceBody("Check_upload_playdata");
    co_await userData_transfer::UploadPass();
}

}  // namespace qm::System_checker

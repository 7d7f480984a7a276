// The lobby's menu navigation: the bottom menus switch the lobby windows, the top buttons
// open their pop-ups over whatever window is showing.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "accounts/Dialog_nickname.h"
#include "basecamp/Lobby_basecamp.h"
#include "basecamp/Lobby_lifestone.h"
#include "core/tool.h"
#include "economy/Dialog_adStamp.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "lobby/Account.h"
#include "lobby/Attendance.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_account.h"
#include "lobby/Lobby_inventory.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_shop.h"
#include "meta/Collection.h"
#include "meta/Notice.h"
#include "meta/Postbox.h"
#include "meta/Quest.h"
#include "meta/Rank_window.h"
#include "meta/Setting.h"

namespace qm::Lobby {
namespace {

using Action = std::function<void()>;

// The pop-ups of the top buttons: shown over the current window, nothing hidden first.
const tsl::ordered_map<std::string, Action>& PopUps() {
    static const tsl::ordered_map<std::string, Action> table = {
        {"setting", Setting::Show}, {"account", Dialog_nickname::Show}, {"quest", Quest::Show},
        {"post", Postbox::Show},    {"notice", Notice::Show},           {"adStamp", Dialog_adStamp::Show},
    };
    return table;
}

// The windows of the menus: every lobby window is hidden first.
const tsl::ordered_map<std::string, Action>& Windows() {
    static const tsl::ordered_map<std::string, Action> table = {
        {"base", Lobby_basecamp::Show},
        {"collection", Collection::Show},
        {"shop", Lobby_shop::Show},
        {"lifestone", Lobby_lifestone::Show},
        {"attendance", [] { Attendance.Show(); }},
        {"map", [] { Lobby_map::Show().Detach(); }},
        {"inventory", Lobby_inventory::Show},
    };
    return table;
}

// The hide operations run before a bottom menu opens its window, in this order.
const std::vector<Action>& HideWindows() {
    static const std::vector<Action> list = {
        Lobby_map::Hide,           Lobby_inventory::Hide,  Lobby_lifestone::Hide, Lobby_basecamp::Hide,
        Lobby_shop::Hide,          Collection::Hide,       Quest::Hide,           Rank::Hide,
        [] { Attendance.Hide(); }, [] { Account.Hide(); }, Setting::Hide,
    };
    return list;
}

// The top buttons of the HUD and the menu name each sends.
const std::pair<const char*, const char*> kTopButtons[] = {
    {"top/btn_setting", "setting"}, {"top/btn_account", "account"}, {"top/btn_quest", "quest"},
    {"top/btn_post", "post"},       {"top/btn_notice", "notice"},   {"top/btn_adStamp", "adStamp"}};

void OnClick(engine::GameObject* button, Action action) {
    if (!button) return;
    if (auto* b = button->GetComponent<engine::ui::Button>()) b->onClick().AddListener(std::move(action));
}

}  // namespace

void WireButtons(engine::GameObject& hudPanel) {
    // The plain panels hide themselves on their first use.
    Account.tr();
    Attendance.tr();
    for (const std::string& name : menu_names) OnClick(btns(name), [name] { Press_menu(name); });
    for (const auto& [path, name] : kTopButtons)
        OnClick(engine::Get(hudPanel, path), [menu = std::string(name)] { Press_menu(menu); });
}

void Press_menu(const std::string& name) {
    if (auto it = PopUps().find(name); it != PopUps().end()) {
        it->second();
    } else {
        for (const Action& hide : HideWindows()) hide();
        if (auto w = Windows().find(name); w != Windows().end()) w->second();
    }
    Set_menu_selector(name);
}

void Show_window(const std::string& windowName) {
    tool::tshow("SHOW WINDOW : " + windowName);
    Hide_windowAll();
    Lobby_account::SetUI();
    SetUI();
    if (engine::GameObject* w = trWindows(windowName)) w->SetActive(true);
}

void Hide_popWindowsAll(const std::string& open_window_name) {
    tool::tshow("HIDE POP WINDOWS");
    if (open_window_name != "setting") {
        Setting::Hide();
    }
    if (open_window_name != "account") {
        Dialog_nickname::Hide();
    }
    if (open_window_name != "quest") {
        Quest::Hide();
    }
}

}  // namespace qm::Lobby

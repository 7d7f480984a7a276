#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The lobby shell: the lobby display (HUD) with its bottom menu buttons, the set of lobby
// windows under "window", and the day and week roll-over checks that refresh the daily and
// weekly offers. It owns no window content, only the frame around the windows that the other
// lobby modules own. A static module; its set-up runs on its first use: it finds the panels,
// hides every lobby window it finds and enters the five bottom buttons.
namespace qm::Lobby {

// The lobby windows, every one a direct child of "window" under the interface root.
inline const std::vector<std::string> window_names = {
    "base", "map",  "inventory",  "lifestone",  "dialog_quest",  "account",
    "news", "rank", "attendance", "collection", "dialog_setting"};
// The bottom menus, in button order; each button is the HUD child "btns/btn_" + name.
inline const std::vector<std::string> menu_names = {"base", "map", "lifestone", "inventory", "shop"};

// Busy flags of the two roll-over checks: set for the duration of one check.
inline bool isChecking_dailyItems = false;
inline bool isChecking_weeklyItems = false;
inline const engine::StartValues startValues{isChecking_dailyItems, isChecking_weeklyItems};

// "window" and "window/hud" under the interface root; null when missing.
engine::GameObject* trWindow();
engine::GameObject* trHud();
// The lobby window of that name, or the bottom button of that menu; null for other names
// and for windows the layout does not hold.
engine::GameObject* trWindows(std::string_view windowName);
engine::GameObject* btns(std::string_view menuName);

// Starts the lobby after start-up: clears the windows, shows the HUD with its labels, runs
// the day and week checks, refreshes the balances, adds the regenerated death stones and
// posts the account's backend request count. Its caller does not wait for it.
engine::Task<void> Begin();
// Starts the lobby again after a language change: play on, windows cleared, the HUD shown
// with its labels and the balances refreshed. Its caller does not wait for it.
engine::Task<void> Begin_restart();

// The day roll-over: once per day of the trusted clock, the daily refill, the day's reset
// and a new start of the death-stone regeneration. Returns at once while another check runs.
engine::Task<void> Check_dailyItems();
// The week roll-over: once per week, the weekly reset. Returns at once while another runs.
engine::Task<void> Check_weeklyItems();

// Writes the five bottom labels, shows the postbox button to every login type but the guest
// and marks the "map" menu, at once.
void SetUI();
// Shows each bottom button's "selector" exactly when its menu is `name`; any other name
// leaves all five unmarked.
void Set_menu_selector(std::string_view name);
// Show and hide the HUD panel (moved to the origin and active, or off screen), at once.
void Show_hud();
void Hide_hud();
// Deactivates every lobby window, in list order; no window's own hide runs, so their shown
// flags stay as they are.
void Hide_windowAll();

// Menu navigation by menu name: "setting", "account", "quest", "post", "notice" and
// "adStamp" open their pop-up over the current window; any other name hides every lobby
// window and opens that menu's window (none for an unknown name). Either way the bottom
// highlight then marks `name` (so a pop-up leaves no bottom button marked), at once.
void Press_menu(const std::string& name);
// Activates one lobby window alone (no move), after redrawing the account panel and the
// bottom labels, at once.
void Show_window(const std::string& windowName);
// Hides the settings, nickname and quest pop-ups, except the one named, at once.
void Hide_popWindowsAll(const std::string& open_window_name);
// Adds the click handlers of the five bottom and six top buttons of the HUD; run once by
// the set-up.
void WireButtons(engine::GameObject& hudPanel);

}  // namespace qm::Lobby

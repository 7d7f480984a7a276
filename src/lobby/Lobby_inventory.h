#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The inventory: the lobby window "window/inventory" with the tabs "box" (box cards and
// opening), "item" (pending items) and "material" (materials and fusion), the action buttons
// whose visibility follows the tab, and the three stone counters at the top. It routes a
// pressed resource key to its information dialog. Set up on first use: the panels found, the
// box card template taken out of its list, the box cards built, the buttons wired and the
// window hidden. The chosen tab lasts for the run. Main thread only.
namespace qm::Lobby_inventory {

inline std::string selected_tap_name = "box";
inline const engine::StartValues startValues{selected_tap_name};

engine::GameObject* tr();
// A tab's panel and button by key ("box", "item", "material"); null for another key.
engine::GameObject* trTaps(const std::string& key);
engine::GameObject* trTapBtns(const std::string& key);
engine::GameObject* btn_openAll();
engine::GameObject* btn_fusionAll();
engine::GameObject* btn_dismantleAll();
engine::GameObject* btn_sorting();

// The window panel is active (false before its first use).
bool isShow();
// Writes the fixed texts, shows the window and redraws the remembered tab.
void Show();
void Hide();
// The fixed texts, then the stone counters (started, not awaited).
void SetUI();
// The three stone counters, each written once its balance has arrived; above 999 in
// thousands with "k".
engine::Task<void> SetUI_resources();
// The tab buttons: leaves the current tab and shows that one.
void Press_tap(const std::string& key);
// Shows a tab: the action buttons of its row, its redraw (started), its panel and highlight.
void Show_tap(const std::string& name);
void SetUI_boxTap();
void SetUI_materialTap();
void Press_openAll();
void Press_mergeAll();
void Press_sorting();
void Press_dismantleAll();
// The information dialog of a resource key: the material dialog for "diamond", "gem" and the
// materials, the box dialog for the boxes; nothing for any other key.
void Press_item(const std::string& key);

// The counter text of a balance: up to 999 as it is, above in thousands with "k".
std::string CountText(int balance);

}  // namespace qm::Lobby_inventory

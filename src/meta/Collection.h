#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"

// The collection book: a lobby window that lists, per item category (tab), the items the
// player has collected, each with a one-time reward. No category lists an entry yet, so the
// window shows its title, the tab label and an empty list. A static module; its panel is
// found once at the start of play. It has no close button: the lobby hides it when it
// switches to another main menu.
namespace qm::Collection {

// The store key whose presence means a new entry is waiting.
inline constexpr std::string_view KEY_COLLECTION_NEW = "collection_new";

// The panel "window/collection" under the interface root and its list content
// "layout/scrollview/viewport/content"; found by Pre.
inline engine::Ref<engine::GameObject> tr;
inline engine::Ref<engine::GameObject> trContent;
// The row template of an entry; the layout carries none yet, so no row can be made.
inline engine::Ref<engine::GameObject> trItem;
// The row objects now shown.
inline std::vector<engine::Ref<engine::GameObject>> poolItems;
// Tab name -> tab button (none registered).
inline std::map<std::string, engine::Ref<engine::GameObject>> trTaps;
// The current tab; kept while the application runs.
inline std::string focusedTapName = "soldier";
inline const engine::StartValues startValues{tr, trContent, trItem, poolItems, trTaps, focusedTapName};

// Start-up step, once: finds the panel and its list content.
void Pre();
// True while the store holds "collection_new".
bool isNew();

// Opens the window (at once): title and tab label, the badge cleared, the current tab's list.
void Show();
// Removes the rows and hides the panel (at once; the rows go at the end of the frame).
void Hide();
// Makes `tapName` the current tab, highlights its button and rebuilds the list.
void SetTap(const std::string& tapName);
// The item ids a tab lists, in list order (none for every tab so far).
std::vector<int> EntryIds(const std::string& tapName);

// Sets and clears the new-entry badge: the store key, and the badge "icon/new" of the lobby's
// "collection" menu button when the lobby has one.
void ShowNew();
void HideNew();

}  // namespace qm::Collection

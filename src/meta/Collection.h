#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

// The collection book: a lobby window that lists, per item category, the items the player
// has collected, each with a one-time reward. A static module; its panel is found once at
// the start of play.
namespace qm::Collection {

// The store key whose presence means a new entry is waiting.
inline constexpr std::string_view KEY_COLLECTION_NEW = "collection_new";

// The panel "window/collection" under the interface root and its list content
// "layout/scrollview/viewport/content"; found by Pre.
inline engine::Ref<engine::GameObject> tr;
inline engine::Ref<engine::GameObject> trContent;
// The row objects now shown.
inline std::vector<engine::Ref<engine::GameObject>> poolItems;
// Tab name -> tab button (none registered).
inline std::map<std::string, engine::Ref<engine::GameObject>> trTaps;
// The current tab; kept while the application runs.
inline std::string focusedTapName = "soldier";

// Start-up step, once: finds the panel and its list content.
void Pre();
// True while the store holds "collection_new".
bool isNew();

}  // namespace qm::Collection

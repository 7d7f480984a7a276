#pragma once

#include <functional>
#include <string>

// Calls the base camp (and the lobby's inventory) make into the layers above them. Installed
// once by game/Boot.cpp (Boot::Install_hooks); an empty hook throws std::bad_function_call.
namespace qm::basecamp_hooks {

// Shows the tutorial topic of that id.
inline std::function<void(int)> showTutorial;
// Whether the lobby's map shows, and its deck redraw.
inline std::function<bool()> mapShown;
inline std::function<void()> refreshMapDeck;
// Redraws the lobby's map.
inline std::function<void()> refreshMap;
// Removes a pending item's card from the inventory's pending list when that list shows.
inline std::function<void(int uniqueId)> dropInventoryCard;
// Presses the inventory's pending item of that kind and unique id.
inline std::function<void(const std::string&, int)> pressInventoryItem;

}  // namespace qm::basecamp_hooks

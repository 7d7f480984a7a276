#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/Battle_cancelArea_sensor.h"
#include "engine/GameObject.h"
#include "engine/Statics.h"

// The battle's deck panel: the cards of the current deck, lifted onto the map to place
// units, the facing of each slot and the cancel area that replaces the deck while a unit
// floats. A static module, valid from Init (battle start) to End (tear-down); the deck is a
// copy taken at Init, so edits of the saved deck do not reach a running battle.
namespace qm::Battle_deck {

inline std::vector<int> unitIds_currentDeck;           // unit id of each slot, slot order
inline std::vector<std::string> unitDirs_currentDeck;  // "up", "right", "down" or "left"
inline bool isHoveringCancel = false;                  // the floating unit is over the cancel area
inline const engine::StartValues startValues{unitIds_currentDeck, unitDirs_currentDeck, isHoveringCancel};
inline constexpr float width_min = 664;  // a deck at most this wide keeps its size

// The deck panel "bottom/deck" and the cancel area "bottom/cancelFloating" of the battle
// HUD (null, with an error line, when the layout lacks them).
engine::GameObject* trDeck();
engine::GameObject* trCancelFloating();

// Copies the deck, binds a card per slot (facings "up"), fits the width, hides the cancel
// area and draws the cards.
void Init();
// Unbinds the cards (their components go at the end of the frame) and forgets the facings.
void End();
// Redraws every card: name, icon in its facing, price pips, affordability.
void RefreshUI();
// Redraws only the cards' affordability overlays (after the points changed).
void RefreshUI_able_item();
// Narrows a deck panel wider than width_min to the screen width (in interface units, as the
// canvas scales the screen), keeping its height.
void Fit_width();
// The facing text of a slot ("up" for a slot the deck does not have).
std::string unitDir(int slot_id);
// The slot of a unit in the current deck, or -1.
int slot_id(int unit_id);
// The facing after one turn of a unit that has `dirWay` facings (2 or 4); any other count,
// or a facing text the cycle does not know, keeps the facing.
std::string NextDir(int dirWay, std::string_view current);
// Turns the unit's slot by one step of its facings and redraws the cards; nothing for a unit
// without facings.
void SetRotate(int unit_id);
// Deck hidden, cancel area shown (and the reverse), at once.
void Show_cancelArea();
void Hide_cancelArea();
// Shows or hides the cancel area's highlight when the hover state changes.
void Hovering_cancelArea(bool b);
// The world y of the cancel area's top edge ("pos_top"), through the battle camera.
float y_cancelLine();

}  // namespace qm::Battle_deck

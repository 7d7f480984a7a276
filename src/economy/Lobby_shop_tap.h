#pragma once

#include <string>

#include "engine/Statics.h"
#include "engine/Task.h"

// The shop's tab state for the whole run: the focused tab and today's offered units, one per
// grade. The day's roll-over draws the offers and keeps them in the key-value store; a shown
// tab reads them back from there, so a bought or withdrawn offer stays gone after a restart;
// a reward code such as "unit_rare" grants the one on offer. -1 while no unit of that grade
// is offered (the code then grants a drawn unit of the grade). Main thread only.
namespace qm::Lobby_shop_tap {

// The focused tab ("package", "diamond" or "box"); the shop opens on it.
inline std::string focusedTap = "box";

inline int selected_unit_rare = -1;    // grade 1, shop id 51
inline int selected_unit_unique = -1;  // grade 2, shop id 52
inline int selected_unit_epic = -1;    // grade 3, shop id 53
inline int selected_unit_legend = -1;  // grade 4, shop id 54
inline const engine::StartValues startValues{focusedTap, selected_unit_rare, selected_unit_unique,
                                             selected_unit_epic, selected_unit_legend};
// The offer variable of a grade: 1 rare, 2 unique, 3 epic, anything else legend.
int& selected_unit(int grade);

// The key-value store key of a grade's offer: "selected_shop_unit_id_" + the grade key.
std::string OfferKey(int grade_id);

// Draws one offer of grade 1 to 4 among the units that are no life tower and that the player
// does not own at that grade or above (uniformly, from the game's random source), stores it
// under OfferKey and answers it; -1, also stored, when no unit qualifies.
int Set_random_unit_good(int grade_id);
// The day's new offers: draws grades 1, 2, 3 and 4 in that order into the four fields.
engine::Task<void> Set_random_unit_goods();
// Reads the four offers back from the store, as a shown tab does: a missing key is no offer;
// a stored id that is no unit row, or a life tower, or that cannot be read is replaced by a
// fresh draw (stored); an offered unit the player now owns at the offer's grade or above is
// withdrawn (-1, stored).
void Load_random_unit_goods();

// The window's redraw (defined with the shop window, src/lobby/Lobby_shop_tap_ui.cpp).
// Focuses a tab: its button highlight and page, the day countdown, the offers read back
// (Load_random_unit_goods), then SetUI; runs to its end at once.
void Show_tap(const std::string& targetTapName);
// Redraws the focused tab: the fixed labels, the section labels, which of its cards show
// (each shown card gets its card component or a refresh), the daily section header and the
// energy-stone counter. The card refreshes and the counter finish later.
void SetUI();
// The daily section header "tap_daily" (and "blank_tapDaily" while card 4's ladder prize is
// unclaimed) shows while any of the cards 51 to 54 is active.
void SetUI_dailyItemTap();
// The package page counts down to the next day while "package" is focused; the countdown is
// removed on the other tabs.
void SetUI_leftTimer();
// Does nothing.
void Press_tap();

}  // namespace qm::Lobby_shop_tap

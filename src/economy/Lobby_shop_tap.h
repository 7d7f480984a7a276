#pragma once

#include <string>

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

}  // namespace qm::Lobby_shop_tap

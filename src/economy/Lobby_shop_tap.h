#pragma once

// Today's offered units of the shop, one per grade: the shop tab sets them when it draws the
// day's offers, and a reward code such as "unit_rare" grants the one on offer. -1 while no
// unit of that grade is offered (the code then grants a drawn unit of the grade).
namespace qm::Lobby_shop_tap {

inline int selected_unit_rare = -1;
inline int selected_unit_unique = -1;
inline int selected_unit_epic = -1;
inline int selected_unit_legend = -1;

}  // namespace qm::Lobby_shop_tap

#pragma once

// The in-battle unit detail panel of a deck unit, opened by a tap on its card: it slows the
// game while open and offers the unit's rotation.
namespace qm::Dialog_unitDetail_ingame {

void Show(int unit_id);
bool isShow();
void Hide();

}  // namespace qm::Dialog_unitDetail_ingame

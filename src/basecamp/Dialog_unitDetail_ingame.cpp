/*
 * Show and Hide have empty bodies and isShow answers false.
 */
#include "basecamp/Dialog_unitDetail_ingame.h"

namespace qm::Dialog_unitDetail_ingame {

void Show(int) {}
bool isShow() {
    return false;
}
void Hide() {}

}  // namespace qm::Dialog_unitDetail_ingame

#include "battle/Dialog_sweep.h"

namespace qm::Dialog_sweep {

void Show() {}
void Press_close() {}
void Hide() {}
void Press_count(std::string) {}
void Press_sweep() {}

}  // namespace qm::Dialog_sweep

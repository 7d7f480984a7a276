#include "battle/Tutorial.h"

namespace qm::Tutorial {

void Show(int) {}
void Press_next() {}
void Hide() {}

}  // namespace qm::Tutorial
